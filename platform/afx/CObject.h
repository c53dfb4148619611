#pragma once
#include "qmlexport.h"

#include <string>
#include <vector>

class CObject;

// Run-time class record. Every record registers itself in the host's one
// registry, so a library can find a class of another library by name and test
// kinds without dynamic_cast across library boundaries.
struct QMLAPI CRuntimeClass {
    CRuntimeClass(const char* name, int size, CObject* (*create)(), CRuntimeClass* base);
    ~CRuntimeClass();
    CRuntimeClass(const CRuntimeClass&) = delete;
    CRuntimeClass& operator=(const CRuntimeClass&) = delete;

    bool IsDerivedFrom(const CRuntimeClass* base) const;
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

    const char* m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;
};

// Looks a registered class up by name; null when no loaded library has it.
QMLAPI CRuntimeClass* AfxFindRuntimeClass(const char* name);
QMLAPI std::vector<CRuntimeClass*> AfxRegisteredClasses();

#define RUNTIME_CLASS(cls) (&cls::class##cls)

#define DECLARE_DYNAMIC(cls) \
public: \
    static CRuntimeClass class##cls; \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(cls) \
    DECLARE_DYNAMIC(cls) \
    static CObject* CreateObject();

#define IMPLEMENT_DYNAMIC(cls, base) \
    CRuntimeClass cls::class##cls(#cls, static_cast<int>(sizeof(cls)), nullptr, RUNTIME_CLASS(base)); \
    CRuntimeClass* cls::GetRuntimeClass() const { \
        return RUNTIME_CLASS(cls); \
    }

#define IMPLEMENT_DYNCREATE(cls, base) \
    CObject* cls::CreateObject() { \
        return new cls; \
    } \
    CRuntimeClass cls::class##cls(#cls, static_cast<int>(sizeof(cls)), &cls::CreateObject, RUNTIME_CLASS(base)); \
    CRuntimeClass* cls::GetRuntimeClass() const { \
        return RUNTIME_CLASS(cls); \
    }

class QMLAPI CObject {
public:
    static CRuntimeClass classCObject;
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject();
    bool IsKindOf(const CRuntimeClass* cls) const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};
