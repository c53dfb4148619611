/*
 * Tells whether an assembly's component names differ from a stored snapshot, with one record per
 * document. clearChanged takes the snapshot and isChanged compares it with a fresh collection.
 * Records are keyed by the document's address, so forget has to run before that address can belong
 * to another document.
 */
#include "ui/uiRefNameData.h"
#include "afx/suObList.h"
#include "model/moAssemblyRefNameGetter.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "ui/uiModelDoc.h"

#include <map>
#include <memory>

namespace {
std::map<const uiModelDoc_c*, std::unique_ptr<uiRefNameData_c>>& records() {
    // Never deleted, so the map can still be used during static destruction.
    static auto* r = new std::map<const uiModelDoc_c*, std::unique_ptr<uiRefNameData_c>>;
    return *r;
}
}  // namespace

uiRefNameData_c* uiRefNameData_c::of(const uiModelDoc_c* doc) {
    if (!doc || !doc->getModel() || doc->getModel()->kind() != moModel_c::kindAssembly) return nullptr;
    auto& slot = records()[doc];
    if (!slot) slot.reset(new uiRefNameData_c(doc));
    return slot.get();
}

void uiRefNameData_c::forget(const uiModelDoc_c* doc) {
    records().erase(doc);
}

std::vector<CString> uiRefNameData_c::currentNames() const {
    suObList refs;
    moAssemblyRefNameGetter_c(m_doc->getModel()).collect(&refs);
    std::vector<CString> names;
    for (POSITION pos = refs.GetHeadPosition(); pos;)
        names.push_back(static_cast<moComponent_c*>(refs.GetNext(pos))->name());
    return names;
}

int uiRefNameData_c::isChanged() const {
    // The comparison is by order too: A, B against B, A counts as changed.
    return !m_handedOut || currentNames() != m_names ? 1 : 0;
}

void uiRefNameData_c::clearChanged() {
    m_names = currentNames();
    m_handedOut = true;
}
