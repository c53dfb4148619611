#include "ui/uiBaseView.h"
#include "log/hostLog.h"
#include "model/mo3DProfileFeature.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

#include <cmath>
#include <string>

IMPLEMENT_DYNAMIC(uiBaseView_c, CObject)

void uiBaseView_c::refreshGraphics() {
    m_needsRebuild = 0;
    hostLogLine("view redrawn");
}

int uiBaseView_c::OnViewNormalto(int) {
    uiSelectionMan_c* sel = m_doc ? m_doc->getSelectionMan() : nullptr;
    if (!sel) return 0;
    CObject* o = nullptr;
    for (uoSelectedObj_c* item : sel->getSelectedObjects(-1))
        if (CObject* picked = item->getObject(); !o && picked && picked->IsKindOf(RUNTIME_CLASS(sgSketch))) o = picked;
    if (!o) return 0;
    const mo3DProfileFeature_c* f = mo3DProfileFeature_c::cast(o);
    const mgVector_c n = f ? f->getPlane().normal().normalised() : mgVector_c(0, 0, 1);
    // The turn that brings the plane's normal onto the view's Z (towards
    // the viewer); a plane seen from behind is turned half round Y.
    const mgVector_c z(0, 0, 1);
    const mgVector_c axis = n.cross(z);
    if (axis.length() <= 1e-12)
        m_orientation = n.dot(z) > 0.0 ? mgXform_c() : mgXform_c::rotation(mgVector_c(0, 1, 0), M_PI);
    else m_orientation = mgXform_c::rotation(axis, n.angleTo(z));
    hostLogLine("view normal to selection");
    return 1;
}

void uiBaseView_c::zoomToFit(int, int, double) {
    hostLogLine("view fitted");
}

void uiBaseView_c::modelToScreen(const mgPoint_c& p, double* x, double* y) const {
    const mgPoint_c v = m_orientation.transform(p);
    if (x) *x = v.x() * m_scale + static_cast<double>(m_clientWidth / 2);
    if (y) *y = v.y() * m_scale + static_cast<double>(m_clientHeight / 2);
}

CPoint uiBaseView_c::modelToScreenPt(const mgPoint_c& p) const {
    double x = 0.0, y = 0.0;
    modelToScreen(p, &x, &y);
    return CPoint(std::lround(x), std::lround(y));
}

int uiBaseView_c::mapScreenPtToModelData(const CPoint& pt, mgPoint_c& rayPoint, mgVector_c& rayDirection,
                                         double& depth) const {
    const mgXform_c back = m_orientation.inverse();
    const double s = m_scale > 0.0 ? m_scale : 1.0;
    const double x = static_cast<double>(pt.x - m_clientWidth / 2);
    const double y = static_cast<double>(pt.y - m_clientHeight / 2);
    rayPoint = back.transform(mgPoint_c(x / s, y / s, 0.0));
    rayDirection = back.transform(mgVector_c(0.0, 0.0, -1.0));
    depth = 0.0;
    return 1;
}

void uiBaseView_c::setCursorHit(const mgPoint_c* modelPoint) {
    m_hasHit = modelPoint ? 1 : 0;
    if (modelPoint) m_hit = *modelPoint;
}

namespace {
// The window of a view: what the host does with a command posted to it. A
// command the view has no handler of its own for goes on to the view's
// document and the command maps it holds, as the class library routes it.
class uiViewWindow_c : public CWnd {
public:
    explicit uiViewWindow_c(uiModelDoc_c* doc) : m_doc(doc) {}
    // Messages still queued for the window go nowhere.
    ~uiViewWindow_c() override { messageQueue_c::get().discardFor(this); }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg != WM_COMMAND) return CWnd::WindowProc(msg, wp, lp);
        const auto id = static_cast<unsigned>(wp & 0xFFFF);
        hostLogLine("view command " + std::to_string(id));
        return m_doc && m_doc->routeCommand(id) ? 1 : 0;
    }

private:
    uiModelDoc_c* m_doc;
};
}  // namespace

CWnd* uiBaseView_c::getViewWindow() {
    if (!m_window) m_window = std::make_shared<uiViewWindow_c>(m_doc);
    return m_window.get();
}
