#pragma once
#include "ui/cmdClosure.h"

// Carries one int into the host's move/copy command for flattened-route
// segments.
class cmdMoveCopySketchClosure_c : public cmdClosure_c {
public:
    explicit cmdMoveCopySketchClosure_c(int value) : m_value(value) {}
    int m_value;
};
