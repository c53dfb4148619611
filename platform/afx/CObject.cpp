/*
 * Keeps the registry of run-time class records and answers kind tests by walking base links.
 * Records enter the registry on construction and leave it on destruction, so lookups by name see
 * the records that currently exist.
 */
#include "afx/CObject.h"

#include <algorithm>
#include <cstring>

namespace {
// A function-local static exists before the first record registers, whatever the order of static
// initialisation, and outlives static records that unregister at exit.
std::vector<CRuntimeClass*>& registry() {
    static std::vector<CRuntimeClass*> r;
    return r;
}
}  // namespace

CRuntimeClass::CRuntimeClass(const char* name, int size, CObject* (*create)(), CRuntimeClass* base)
    : m_lpszClassName(name), m_nObjectSize(size), m_pfnCreateObject(create), m_pBaseClass(base) {
    registry().push_back(this);
}

CRuntimeClass::~CRuntimeClass() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// A class counts as derived from itself.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return true;
    return false;
}

CRuntimeClass* AfxFindRuntimeClass(const char* name) {
    if (!name) return nullptr;
    // With duplicate names, the record registered first wins.
    for (auto* c : registry())
        if (std::strcmp(c->m_lpszClassName, name) == 0) return c;
    return nullptr;
}

std::vector<CRuntimeClass*> AfxRegisteredClasses() {
    return registry();
}

CRuntimeClass CObject::classCObject("CObject", static_cast<int>(sizeof(CObject)), nullptr, nullptr);
CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}
CObject::~CObject() = default;

bool CObject::IsKindOf(const CRuntimeClass* cls) const {
    return cls && GetRuntimeClass()->IsDerivedFrom(cls);
}
