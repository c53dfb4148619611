#include "ui/asmRouteCompUndoObject.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"

IMPLEMENT_DYNAMIC(asmRouteCompUndoObject, uiUndoObject_c)

asmRouteCompUndoObject::asmRouteCompUndoObject(uiModelDoc_c* doc, moComponent_c* comp, const CString& command,
                                               const CString& compName, moComponent_c*)
    : uiUndoObject_c(command), m_doc(doc), m_comp(comp), m_compName(compName) {}

namespace {
bool holds(const moModel_c* model, const moComponent_c* comp, int depth = 0) {
    if (!model || depth > 32) return false;
    for (const moComponent_c* c : model->getComponents())
        if (c == comp || holds(c->getModel(0), comp, depth + 1)) return true;
    return false;
}
bool inside(const moModel_c* outer, const moModel_c* m) {
    for (int guard = 0; m && guard < 64; ++guard) {
        if (m == outer) return true;
        const moComponent_c* oc = m->getOwnerComponent();
        m = oc ? oc->parent() : nullptr;
    }
    return false;
}
}  // namespace

int asmRouteCompUndoObject::undo() {
    if (!m_doc || !m_comp || !holds(m_doc->getModel(), m_comp)) return 0;
    moModel_c* m = m_comp->getModel(0);
    // What the document edits inside the component ends before it goes.
    if (m_doc->isAssemblyDoc()) {
        auto* asmDoc = static_cast<uiAssemblyDoc_c*>(m_doc);
        asmDoc->endSketchEdit(0);
        if (uiRouteAppCtrl_c* ctrl = asmDoc->getActiveRouteApp()) {
            ctrl->removeActiveRoute(0, 0);
            ctrl->setAmRouting(0);
        }
    }
    if (m_doc->hasValidEditTarget() && inside(m, m_doc->getEditTargetModel())) m_doc->setEditTargetModel(nullptr);
    if (moModel_c* parent = m_comp->parent()) parent->removeComponent(m_comp);
    hostLogLine("route component removed " + toUtf8(m_comp->name().str()));
    delete m_comp;
    m_comp = nullptr;
    return 1;
}
