/*
 * Keeps one chain of CDynLinkLibrary objects, tied to their modules by name.
 * AfxInitExtensionModule must fill the record first, because the constructor copies the module
 * name from its handle and then joins the chain. AfxTermExtensionModule later deletes the entries
 * bearing that name.
 */
#include "afx/extensionModule.h"
#include "log/hostLog.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CObject)

namespace {
std::vector<CDynLinkLibrary*>& chain() {
    static std::vector<CDynLinkLibrary*> c;
    return c;
}
std::string& failNext() {
    static std::string s;
    return s;
}
std::string nameOf(HINSTANCE h) {
    return h ? h->name : std::string("?");
}
}  // namespace

void AfxFailNextExtensionInit(const std::string& moduleName) {
    failNext() = moduleName;
}

int AfxInitExtensionModule(AFX_EXTENSION_MODULE& rec, HINSTANCE instance) {
    // An empty name means no failure is pending. The request is cleared once it matches, so the
    // next try succeeds, and the record stays untouched.
    if (!failNext().empty() && failNext() == nameOf(instance)) {
        failNext().clear();
        hostLogLine("extension module init failed " + nameOf(instance));
        return 0;
    }
    rec.bInitialized = true;
    rec.hModule = instance;
    hostLogLine("extension module initialised " + nameOf(instance));
    return 1;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& rec, int) {
    if (!rec.bInitialized) return;
    // The class library owns the chain objects of the module and frees them.
    auto& c = chain();
    std::string n = nameOf(rec.hModule);
    for (auto it = c.begin(); it != c.end();) {
        if ((*it)->moduleName() == n) {
            CDynLinkLibrary* d = *it;
            // Unlinked before the delete: the destructor erases itself from this same vector,
            // which would invalidate the iterator if the entry were still there.
            it = c.erase(it);
            delete d;
        } else {
            ++it;
        }
    }
    rec.bInitialized = false;
    hostLogLine("extension module terminated " + n);
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& rec, int) : m_name(nameOf(rec.hModule)) {
    chain().push_back(this);
}

CDynLinkLibrary::~CDynLinkLibrary() {
    auto& c = chain();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<CDynLinkLibrary*> AfxDynLinkLibraries() {
    return chain();
}
