/*
 * Logs the named operation, "?" for a null name, and answers 0.
 */
#include "app/notBuiltYet.h"
#include "log/hostLog.h"

#include <string>

int notBuiltYet(const char* name) {
    hostLogLine(std::string("not built yet ") + (name ? name : "?"));
    return 0;
}
