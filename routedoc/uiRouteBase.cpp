/*
 * Supplies the route document base's fixed default answers, its parent and name accessors, its
 * path helpers and its routing shutdown. The two shutdown calls share one controller lookup, which
 * tries this document first and the top document second, and they do nothing when neither has a
 * controller. The empty and constant bodies keep their virtual places filled, and a derived
 * document overrides those it needs, as uiRouteFab_c does with isInProfileFeature.
 */
#include "routedoc/uiRouteBase.h"
#include "afx/suPtrArray.h"
#include "app/suFullPath.h"
#include "app/uiEnvironment.h"
#include "model/moConnectionPoint.h"
#include "ui/uiRouteAppCtrl.h"

IMPLEMENT_DYNAMIC(uiRouteBase_c, uiAssemblyDoc_c)

uiRouteBase_c::~uiRouteBase_c() = default;

int uiRouteBase_c::reserved1() {
    return 0;
}
int uiRouteBase_c::reserved5() {
    return 0;
}
int uiRouteBase_c::reserved6() {
    return 0;
}
int uiRouteBase_c::reserved7() {
    return 1;
}
int uiRouteBase_c::reserved8() {
    return 0;
}
double uiRouteBase_c::getSpareValue() {
    return 0.0;
}
void uiRouteBase_c::setSpareValue(double v) {
    m_spareValue = v;
}
void uiRouteBase_c::reserved11() {}
int uiRouteBase_c::isInProfileFeature(uoSketch*) {
    return 0;
}
int uiRouteBase_c::reserved13() {
    return 0;
}
void uiRouteBase_c::reserved16() {}
void uiRouteBase_c::reserved17() {}
void uiRouteBase_c::reserved18() {}
void uiRouteBase_c::reserved19() {}

void uiRouteBase_c::setParentDoc(uiBaseDoc_c* doc) {
    m_parentDoc = doc;
}
uiBaseDoc_c* uiRouteBase_c::getParentDoc() const {
    return m_parentDoc;
}
void uiRouteBase_c::setRouteName(const CString& name) {
    m_routeName = name;
}

namespace {
// The route controller that runs this document's routing: its own, else
// that of the top document.
uiRouteAppCtrl_c* routeController(const uiAssemblyDoc_c* doc) {
    if (uiRouteAppCtrl_c* c = doc->getActiveRouteApp()) return c;
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    return top ? top->getActiveRouteApp() : nullptr;
}
}  // namespace

void uiRouteBase_c::removeActiveRoute() {
    if (uiRouteAppCtrl_c* c = routeController(this)) c->removeActiveRoute(0, 0);
}

// The answer is 0 whether or not a controller was found, so it cannot tell a caller that routing
// was on.
int uiRouteBase_c::stopRouting() {
    if (uiRouteAppCtrl_c* c = routeController(this)) c->setAmRouting(0);
    return 0;
}

int uiRouteBase_c::refreshFirstConnectionPoint(suPtrArray* cpoints) {
    // IsEmpty must come before GetAt(0), which needs at least one element.
    if (!cpoints || cpoints->IsEmpty() || !cpoints->GetAt(0)) return 0;
    // The cast is unchecked, so the array's first element must be a moConnectionPoint_c.
    return static_cast<moConnectionPoint_c*>(cpoints->GetAt(0))->update();
}

// ---- base services of a later step ----
void uiRouteBase_c::getFileNameFromPath(CString& out, const CString& path) {
    // Pass different strings for out and path: out is emptied before path is read.
    out = CString();
    out = suFullPath_c(path).getName();
}
void uiRouteBase_c::getDirectoryFromPath(CString& out, const CString& path) {
    out = CString();
    out = suFullPath_c(path).getDirectory();
}
void uiRouteBase_c::getRouteLibraryPath(CString& out) {
    out = uiEnvironment_c::get()->getRouteLibPath(0);
}
