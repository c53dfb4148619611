#include "ui/uiModelDoc.h"
#include "app/hostLog.h"
#include "model/moModel.h"
#include <algorithm>
#include <string>

IMPLEMENT_DYNAMIC(uiBaseDoc_c, CCmdTarget)
IMPLEMENT_DYNAMIC(uiModelDoc_c, uiBaseDoc_c)
IMPLEMENT_DYNAMIC(uiPartDoc_c, uiModelDoc_c)
IMPLEMENT_DYNAMIC(uiDrawingDoc_c, uiModelDoc_c)
IMPLEMENT_DYNAMIC(uiAssemblyDoc_c, uiModelDoc_c)

namespace {
uiAssemblyDoc_c* g_top = nullptr;
}

uiModelDoc_c::uiModelDoc_c(int docType) : m_docType(docType) {}
uiModelDoc_c::~uiModelDoc_c() { delete m_model; }

void uiModelDoc_c::setModel(moModel_c* m) {
    if (m == m_model) return;
    delete m_model;
    m_model = m;
}

void uiModelDoc_c::addCommandTarget(CCmdTarget* t) {
    if (t && std::find(m_targets.begin(), m_targets.end(), t) == m_targets.end()) m_targets.push_back(t);
}

void uiModelDoc_c::removeCommandTarget(CCmdTarget* t) {
    m_targets.erase(std::remove(m_targets.begin(), m_targets.end(), t), m_targets.end());
}

int uiModelDoc_c::routeCommand(unsigned id) {
    // A handler may change the list (a command map installed or removed).
    std::vector<CCmdTarget*> targets = m_targets;
    for (CCmdTarget* t : targets)
        if (t->OnCmdMsg(id)) return 1;
    return 0;
}

void uiModelDoc_c::OnInsertConnectionPoint() { hostLogLine("host command insert connection point"); }
void uiModelDoc_c::OnInsertRoutePoint() { hostLogLine("host command insert route point"); }
void uiModelDoc_c::insertPostSelect(unsigned id, int n) {
    hostLogLine("post-selection requested " + std::to_string(id) + " " + std::to_string(n));
}

uiAssemblyDoc_c::~uiAssemblyDoc_c() {
    if (g_top == this) g_top = nullptr;
}

uiAssemblyDoc_c* uiAssemblyDoc_c::getOrSetTop(uiBaseView_c*, uiAssemblyDoc_c* doc, int) {
    if (doc && g_top != doc) {
        g_top = doc;
        hostLogLine("top document set " + toUtf8(doc->GetTitle().str()));
    }
    return g_top;
}

int modelDocState_c::isAssemblyDoc(const uiBaseDoc_c* d) {
    return d && d->IsKindOf(RUNTIME_CLASS(uiModelDoc_c)) && static_cast<const uiModelDoc_c*>(d)->isAssemblyDoc();
}
int modelDocState_c::isPartDoc(const uiBaseDoc_c* d) {
    return d && d->IsKindOf(RUNTIME_CLASS(uiModelDoc_c)) && static_cast<const uiModelDoc_c*>(d)->isPartDoc();
}
int modelDocState_c::isDrawingDoc(const uiBaseDoc_c* d) {
    return d && d->IsKindOf(RUNTIME_CLASS(uiModelDoc_c)) && static_cast<const uiModelDoc_c*>(d)->isDrawingDoc();
}
