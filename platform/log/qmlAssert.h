#pragma once
#include "qmlexport.h"

// QML_ASSERT(condition, what): an invariant the code after it relies on.
// It is checked in every build without NDEBUG (the sanitizer build that CI
// and `make test CONFIG=san` run), and left out of the optimised build. A
// breach writes what broke and where to stderr and aborts, so a test, a
// fuzzer or a sanitizer run stops at the cause rather than at a later crash
// or a file written wrong.
[[noreturn]] QMLAPI void qmlAssertFailed(const char* condition, const char* what, const char* file, int line);

#ifdef NDEBUG
#define QML_ASSERT(condition, what) ((void)sizeof(!(condition)))
#else
#define QML_ASSERT(condition, what) ((condition) ? (void)0 : qmlAssertFailed(#condition, what, __FILE__, __LINE__))
#endif
