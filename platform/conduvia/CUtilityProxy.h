#pragma once
#include "app/hostInterfaces.h"
#include "qmlexport.h"

// Keeps the host interface for the library's following call.
class QMLAPI CUtilityProxy {
public:
    static void SetQM(IQmlHost* host);

private:
    static IQmlHost* s_host;
};
