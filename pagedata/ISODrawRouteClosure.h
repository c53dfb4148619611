#pragma once
#include "pagedata/builderOwnedClosure.h"

// Built by the isometric-drawing command on its stack; handed to no page.
class ISODrawRouteClosure_c : public builderOwnedClosure_c {
public:
    ISODrawRouteClosure_c() = default;
    void* m_null = nullptr;
};
