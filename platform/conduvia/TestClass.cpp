/*
 * Passes the self-test call to the recorder, answering 1 by default.
 */
#include "conduvia/TestClass.h"
#include "conduvia/conduviaCalls.h"

int TestClass::execute() {
    return conduviaCalls_c::get().call("TestClass::execute", conduviaArgs::join(m_host), 1);
}
