#pragma once
#include "qmlexport.h"
#include "app/hostInterfaces.h"

// The library's self-test.
class QMLAPI TestClass {
public:
    explicit TestClass(IQmlHost* host) : m_host(host) {}
    int execute();

private:
    IQmlHost* m_host;
};
