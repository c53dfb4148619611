#pragma once
#include "ui/dlgClosure.h"

// Built by the isometric-drawing command on its stack; handed to no page.
class ISODrawRouteClosure_c : public dlgClosure_c {
public:
    ISODrawRouteClosure_c() = default;
    void* m_null = nullptr;
};
