/*
 * Holds the host pointer from construction until execute passes it on.
 */
#pragma once
#include "app/hostInterfaces.h"
#include "qmlexport.h"

// The library's self-test.
class QMLAPI TestClass {
public:
    explicit TestClass(IQmlHost* host) : m_host(host) {}
    int execute();

private:
    IQmlHost* m_host;
};
