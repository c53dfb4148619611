#pragma once
#include "afx/CObject.h"

#include <vector>

class moModel_c;
class uiModelDoc_c;

// The host's model command map of a document: its commands on the
// selection that routing hands work to.
class QMLAPI uiModelMap_c {
public:
    explicit uiModelMap_c(uiModelDoc_c* doc) : m_doc(doc) {}
    // The map of the active document (the host's own; not to be freed), or
    // null without one.
    static uiModelMap_c* get();
    uiModelDoc_c* getDocument() const { return m_doc; }
    // Opens the selected component's document in position (as placed in the
    // assembly); logged as "opened in position <component>", or "open in
    // position refused" without a selected component.
    void OnOpenInPos();

private:
    uiModelDoc_c* m_doc;
};

// The route features of an assembly model and of its sub-assemblies: every
// route (moFabricatedRoute_c) of its route sub-assemblies, in tree order.
// Only that class is collected; the flag is the host's.
class QMLAPI assemblyFeatureCollector {
public:
    assemblyFeatureCollector(moModel_c* assembly, const CRuntimeClass* cls, int flag);
    const std::vector<CObject*>& features() const { return m_features; }

private:
    std::vector<CObject*> m_features;
};
