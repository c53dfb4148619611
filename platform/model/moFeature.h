#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"

#include <vector>

class moComponent_c;

// A feature of a model's feature tree (such as the point feature of a
// route junction), known by its name and filed under the concept that made
// it (the route, for a junction point).
class QMLAPI moFeature_c : public CObject {
    DECLARE_DYNAMIC(moFeature_c)
public:
    moFeature_c() = default;
    moFeature_c(const CString& name, const CObject* filedUnder) : m_name(name), m_concept(filedUnder) {}

    const CString& getName() const { return m_name; }
    void setName(const CString& n) { m_name = n; }
    // Null when the feature is filed under no concept.
    const CObject* getFiledConcept() const { return m_concept; }
    void setFiledConcept(const CObject* c) { m_concept = c; }

    // A component whose references into the context of an assembly broke
    // (that assembly went or was replaced) keeps them broken until they are
    // made again for the concept that files it (a route). Logged as
    // "external context fixed <name>"; answers how many were broken. The
    // int is the host's.
    static int fixBrokenExternalContext(const CObject* filedUnder, const std::vector<moComponent_c*>& comps, int);
    static void setExternalContextBroken(const moComponent_c* comp, bool broken);
    static bool isExternalContextBroken(const moComponent_c* comp);

private:
    CString m_name;
    const CObject* m_concept = nullptr;
};
