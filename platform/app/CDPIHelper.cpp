/*
 * Hands out the one display helper, built on first call.
 */
#include "app/CDPIHelper.h"

CDPIHelper_c* CDPIHelper_c::get() {
    static CDPIHelper_c h;
    return &h;
}
