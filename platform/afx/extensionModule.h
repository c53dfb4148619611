#pragma once
#include "afx/CObject.h"
#include "win/moduleLoader.h"

#include <string>
#include <vector>

// An extension module of the class library: a library that adds its classes
// and resources to the host's chain.
struct AFX_EXTENSION_MODULE {
    bool bInitialized = false;
    HINSTANCE hModule = nullptr;
};

QMLAPI int AfxInitExtensionModule(AFX_EXTENSION_MODULE& rec, HINSTANCE instance);
QMLAPI void AfxTermExtensionModule(AFX_EXTENSION_MODULE& rec, int bAll = 0);

// Links an extension module into the class library's resource and class chain.
class QMLAPI CDynLinkLibrary : public CObject {
    DECLARE_DYNAMIC(CDynLinkLibrary)
public:
    CDynLinkLibrary(AFX_EXTENSION_MODULE& rec, int bSystem = 0);
    ~CDynLinkLibrary() override;
    std::string moduleName() const { return m_name; }

private:
    std::string m_name;
};
QMLAPI std::vector<CDynLinkLibrary*> AfxDynLinkLibraries();
// Test hook: the next initialisation of this module answers 0.
QMLAPI void AfxFailNextExtensionInit(const std::string& moduleName);
