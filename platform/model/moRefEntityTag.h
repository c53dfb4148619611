#pragma once
#include "sketch/sgEntHandle.h"

// Names one entity for a reference dimension of a model: a kind (13 a
// sketch point, 14 a sketch line, 17 another sketch entity; 8 nothing), the
// entity and a parameter along it.
struct moRefEntityTag {
    int kind = 8;
    sgEntHandle entity;
    double parameter = 0.0;
    int hasEntity() const { return kind != 8 && entity.isValid() ? 1 : 0; }
};
