/*
 * Snapshots an assembly's mates as clones on construction and gives the assembly fresh clones of
 * them on undo.
 */
#include "ui/uiAsmMateUndoObject.h"
#include "model/moMateNGeoms.h"
#include "model/moModel.h"
#include "ui/uiModelDoc.h"

IMPLEMENT_DYNAMIC(uiAsmMateUndoObject_c, uiUndoObject_c)

uiAsmMateUndoObject_c::uiAsmMateUndoObject_c(moModel_c* assembly, const CString& name)
    : uiUndoObject_c(name), m_assembly(assembly) {
    if (m_assembly)
        for (const moMateNGeoms_c* m : m_assembly->getMateList()) m_mates.emplace_back(m->clone());
}

uiAsmMateUndoObject_c::~uiAsmMateUndoObject_c() = default;

int uiAsmMateUndoObject_c::undo() {
    if (!m_assembly) return 0;
    std::vector<moMateNGeoms_c*> back;
    // Cloned again so that m_mates keeps its own set and undo can run more than once.
    for (const auto& m : m_mates) back.push_back(m->clone());
    m_assembly->restoreMates(std::move(back));
    return 1;
}

uiUndoObject_c* uiAsmMateUndoObject_c::makeCounterpart() {
    // The constructor takes the snapshot, so call this before undo, while the newer mates are
    // still in place.
    auto* now = new uiAsmMateUndoObject_c(m_assembly, getName());
    now->m_result = m_result;
    return now;
}

uiUndoObject_c* uiAssemblyDoc_c::makeNewAsmMateUndoObject(const CString& name) {
    return new uiAsmMateUndoObject_c(getModel(), name);
}
