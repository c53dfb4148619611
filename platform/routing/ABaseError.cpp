/*
 * Keeps one process-wide switch for route errors; setEnabled stores any nonzero value as 1.
 */
#include "routing/ABaseError.h"

namespace Quellmarin::Routing::Errors {

IMPLEMENT_DYNAMIC(ABaseError, CObject)

namespace {
int g_errorsEnabled = 1;
}

int ABaseError::isEnabled() {
    return g_errorsEnabled;
}
void ABaseError::setEnabled(int on) {
    g_errorsEnabled = on ? 1 : 0;
}

}  // namespace Quellmarin::Routing::Errors
