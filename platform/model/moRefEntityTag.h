#pragma once
#include "sketch/sgEntHandle.h"

// Names one entity for a reference dimension of a model: a kind, the
// entity and a parameter along it.
struct moRefEntityTag {
    enum kind_e { kindNone = 8, kindPoint = 13, kindLine = 14, kindPlane = 17 };
    int kind = kindNone;
    sgEntHandle entity;
    double parameter = 0.0;
    int hasEntity() const { return kind != kindNone && entity.isValid() ? 1 : 0; }
};
