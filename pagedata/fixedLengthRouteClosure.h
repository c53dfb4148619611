#pragma once
#include "ui/dlgClosure.h"

// The closure of the fixed-length page (27005).
class fixedLengthRouteClosure_c : public dlgClosure_c {
public:
    explicit fixedLengthRouteClosure_c(int mode) : m_mode(mode) {}
    int m_mode;  // 0 from the fixed-length command, 1 from the edit command
};
