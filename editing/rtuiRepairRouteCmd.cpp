#include "editing/rtuiRepairRouteCmd.h"
#include "app/CAmApp.h"
#include "app/notBuiltYet.h"
#include "log/hostLog.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/gcCurve.h"
#include "sketch/sgSketch.h"
#include "ui/modelDocSketch.h"
#include "ui/uiModelDoc.h"
#include "win/messageQueue.h"

#include <string>

IMPLEMENT_DYNAMIC(rtuiRepairRouteCmd_c, uiBaseCommand_c)

namespace {
// The command state while candidates can be cycled with Tab.
constexpr int kCyclingState = 1969;

std::vector<sgEntHandle> listOf(const suDynamicArray<sgEntHandle>& a) {
    return std::vector<sgEntHandle>(a.begin(), a.end());
}
}  // namespace

rtuiRepairRouteCmd_c::rtuiRepairRouteCmd_c(uiModelDoc_c* doc, suDynamicArray<sgEntHandle>* segments,
                                           const double* radii, moFabricatedRoute_c* route, int zoom)
    : uiBaseCommand_c(doc), m_route(route), m_zoom(zoom) {
    if (segments) m_segments = *segments;
    std::vector<double> given;
    if (radii) given.assign(radii, radii + m_segments.count());
    {
        CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
        if (app) app->waitCursor(1);
        rtmoBendRadiusCorrector_c corrector(route, listOf(m_segments), given);
        m_status = corrector.doCorrect(nullptr);
        if (m_status.isOk()) m_solutions = corrector.takeSolutions();
        if (app) app->waitCursor(-1);
    }
    if (!m_status.isOk()) return;
    setCommandState(kCyclingState);
    for (auto& [key, s] : m_solutions) {
        m_totalCandidates += s.count();
        m_chosen[key] = s.curves[0];
    }
    // Radii are kept only while a sketch is edited (the repair runs in the
    // route sketch edit).
    if (!doc || !modelDocSketch_c::moSketchInProgr(doc)) return;
    m_radii = given;
    if (m_totalCandidates == 0) m_zoom = 0;
}

rtuiRepairRouteCmd_c::~rtuiRepairRouteCmd_c() {
    for (auto& [key, s] : m_solutions)
        for (gcCurve_w*& c : s.curves) {
            gcCurve_w::destroy(c);
            c = nullptr;
        }
}

void rtuiRepairRouteCmd_c::showChoice() const {
    for (const auto& [key, s] : m_solutions) {
        int chosen = 0;
        auto it = m_chosen.find(key);
        for (int i = 0; i < s.count(); ++i)
            if (it != m_chosen.end() && s.curves[i] == it->second) chosen = i + 1;
        hostLogLine("repair spline " + std::to_string(m_segments[key].getIndex()) + " candidate " +
                    std::to_string(chosen) + " of " + std::to_string(s.count()));
    }
}

int rtuiRepairRouteCmd_c::iRun() {
    if (!m_status.isOk()) {
        done();
        return 0;
    }
    // The message page that steps through the problems comes with the
    // repair command's own pages.
    notBuiltYet("rtuiRepairRouteMessageDve_c");
    showChoice();
    return 1;
}

int rtuiRepairRouteCmd_c::onKeyDown(unsigned key, unsigned, unsigned) {
    if (key == VK_RETURN) {
        done();
        return 1;
    }
    if (key != VK_TAB || m_solutions.empty() || m_totalCandidates <= 0) return 1;
    // The next candidate of the first problem that has more than one.
    for (auto& [key2, s] : m_solutions) {
        int n = s.count();
        if (n < 2) continue;
        int i = 0;
        while (i < n && s.curves[i] != m_chosen[key2]) ++i;
        m_chosen[key2] = s.curves[(i + 1) % n];
        break;
    }
    showChoice();
    return 1;
}

void rtuiRepairRouteCmd_c::iDone() {
    if (m_totalCandidates > 0) {
        CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
        if (app) app->waitCursor(1);
        for (const auto& [key, curve] : m_chosen) {
            if (!curve || key < 0 || key >= m_segments.count()) continue;
            // A radius goes with the segment only where one was kept.
            std::vector<double> radius;
            if (static_cast<size_t>(key) < m_radii.size()) radius.push_back(m_radii[key]);
            rtmoBendRadiusCorrector_c apply(m_route, {m_segments[key]}, radius);
            apply.doCorrect(curve);
        }
        if (app) app->waitCursor(-1);
    }
    if (m_route) {
        m_route->updateErrorHandler();
        if (sgSketch* sk = m_route->getRouteSketch()) sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    }
}

void rtuiRepairRouteCmd_c::iAbort() {
    if (m_aborting) return;
    m_aborting = true;
}
