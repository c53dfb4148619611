#pragma once
#include "ui/dlgClosure.h"

// The closure of the weld-gap page (43827).
class weldGapClosure_c : public dlgClosure_c {
public:
    weldGapClosure_c() = default;
};
