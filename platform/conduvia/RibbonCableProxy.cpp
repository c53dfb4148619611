/*
 * Forwards cable creation to the shared call recorder, which logs the arguments and answers 1 by
 * default.
 */
#include "conduvia/RibbonCableProxy.h"
#include "conduvia/conduviaCalls.h"

int RibbonCableProxy::CreateRibbonCable(const std::wstring& name, double width, bool a, long b, bool c, long d) {
    return conduviaCalls_c::get().call("RibbonCableProxy::CreateRibbonCable",
                                       conduviaArgs::join(name, width, a, b, c, d), 1);
}
