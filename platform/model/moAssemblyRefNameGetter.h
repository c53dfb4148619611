#pragma once
#include "qmlexport.h"

class moModel_c;
class suObList;

// Hands out the component references of an assembly model, every level
// down, depth first in the order the model holds them.
class QMLAPI moAssemblyRefNameGetter_c {
public:
    explicit moAssemblyRefNameGetter_c(const moModel_c* model) : m_model(model) {}
    // Appends the references to out (not owned by the list); answers how
    // many were appended.
    int collect(suObList* out) const;

private:
    const moModel_c* m_model;
};
