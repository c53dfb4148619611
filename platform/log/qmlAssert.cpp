/*
 * Prints the broken invariant and its place to stderr, then aborts the process.
 */
#include "log/qmlAssert.h"

#include <cstdio>
#include <cstdlib>

void qmlAssertFailed(const char* condition, const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, what, condition);
    std::fflush(stderr);
    std::abort();
}
