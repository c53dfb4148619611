#pragma once
#include "ui/dlgClosure.h"

// The closure of the pipe-slope page (21696).
class pipeSlopeClosure_c : public dlgClosure_c {
public:
    explicit pipeSlopeClosure_c(int mode) : m_mode(mode) {}
    int m_mode;  // 0 add, 1 edit
};
