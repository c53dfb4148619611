#pragma once
#include "pagedata/builderOwnedClosure.h"

// The closure of the elbow-angles page (55009); its builder frees it when
// the loader returns.
class ElbowAnglesDlgClosure_c : public builderOwnedClosure_c {
public:
    ElbowAnglesDlgClosure_c() = default;
};
