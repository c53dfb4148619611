#pragma once
#include "qmlexport.h"

#include <string>

// Builder of ribbon cables.
class QMLAPI RibbonCableProxy {
public:
    int CreateRibbonCable(const std::wstring& name, double width, bool a, long b, bool c, long d);
};
