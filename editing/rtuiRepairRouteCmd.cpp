/*
 * Offers candidate curves for the selected route segments that need repair, previews them, and
 * applies the chosen ones when the command ends. The constructor has the corrector work out the
 * candidates and chooses the first for each problem. Key presses then change only the choice and
 * redraw the preview; no chosen curve reaches the route before iDone. m_solutions owns the
 * candidates, m_chosen points into them, and m_previewBodies holds separate copies for drawing.
 * iRun must make the undo step before iDone applies a curve, while iAbort drops the preview and
 * applies nothing.
 */
#include "editing/rtuiRepairRouteCmd.h"
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "editing/rtuiRepairRouteMessageDve.h"
#include "editing/rtuiRepairRouteMode.h"
#include "log/hostLog.h"
#include "pagedata/routeCommandIds.h"
#include "pagedata/routePageIds.h"
#include "resources/stringTable.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/gcCurve.h"
#include "sketch/sgSketch.h"
#include "ui/modelDocSketch.h"
#include "ui/skUndoObject.h"
#include "ui/uiBaseView.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiSelectionMan.h"
#include "win/messageQueue.h"
#include "win/suKeyState.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

IMPLEMENT_DYNAMIC(rtuiRepairRouteCmd_c, uiCommand_c)

namespace {
// The command state while candidates can be cycled with Tab.
constexpr int kMessageText = 20338;
// Its text after the line break names the command's undo step.
constexpr int kCurrentWidth = 3;
constexpr int kOtherWidth = 1;
constexpr int kPreviewColour = 16;

std::vector<sgEntHandle> listOf(const suDynamicArray<sgEntHandle>& a) {
    return std::vector<sgEntHandle>(a.begin(), a.end());
}

bool held(int vk) {
    // Bit 15 of the key state means the key is down now; the low toggle bit is masked out.
    return (suGetKeyState(vk) & 0x8000) != 0;
}

uiDvePage_c* openPage(uiModelDoc_c* doc) {
    // Null at any step of the way from document to view to frame gives null, so callers need only
    // test the page they get.
    uiBaseView_c* view = doc && doc->hasActiveBrepView() ? doc->activeBrepView() : nullptr;
    uiModelFrame_c* frame = view ? view->GetParentFrame() : nullptr;
    return frame ? frame->getActiveDVEDialog() : nullptr;
}

// The wire data page, when it is the page up: told to read its data again.
uiDvePage_c* wireDataPage(uiModelDoc_c* doc) {
    uiDvePage_c* page = openPage(doc);
    return page && page->getTemplateId() == kPageWireData ? page : nullptr;
}

// The repair is over: the wire data page's message state goes back, and
// the page hears the repair command's id.
void tellWireDataPageTheRepairEnded(uiDvePage_c* wires) {
    wires->setMessage(1, 0);
    SendMessageW(wires, WM_COMMAND, kCmdRepairSelectedSegments, 0);
}
}  // namespace

rtuiRepairRouteCmd_c::rtuiRepairRouteCmd_c(uiModelDoc_c* doc, suDynamicArray<sgEntHandle>* segments,
                                           const double* radii, moFabricatedRoute_c* route, int zoom)
    : uiCommand_c(doc, new rtuiRepairRouteMode_c(), 0), m_route(route), m_doc(doc), m_zoom(zoom) {
    if (segments) m_segments = *segments;
    std::vector<double> given;
    // The caller must pass at least one radius per segment, as this copies m_segments.count()
    // values. Without radii the list stays empty, and the size test in iDone then keeps the
    // candidates from being applied.
    if (radii) given.assign(radii, radii + m_segments.count());
    {
        CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
        if (app) app->waitCursor(1);
        rtmoBendRadiusCorrector_c corrector(route, listOf(m_segments), given);
        // The null curve marks this as the search for candidates; iDone calls the same method with
        // a chosen curve to apply it. Solutions are taken only on success, so after a failure
        // there is nothing to choose from.
        m_status = corrector.doCorrect(nullptr);
        if (m_status.isOk()) m_solutions = corrector.takeSolutions();
        if (app) app->waitCursor(-1);
    }
    if (!m_status.isOk()) return;
    setCommandState(uiBaseCommand_c::kHostStateAlternatives);
    for (auto& [key, s] : m_solutions) {
        m_totalCandidates += s.count();
        // This borrows a pointer that m_solutions still owns, and it relies on each solution
        // holding at least one curve.
        m_chosen[key] = s.curves[0];
    }
    // -2 means there is no problem to step through. -1 means the user has not yet stepped between
    // problems, and it counts as the first one.
    m_problemPos = m_solutions.empty() ? -2 : -1;
    // The radii go with the segments only while the route sketch is edited.
    if (!doc || !modelDocSketch_c::moSketchInProgr(doc)) return;
    m_radii = given;
    if (m_totalCandidates > 0) {
        if (uiDocDrawMan_c* draw = uiDocDrawMan_c::of(doc)) {
            // Saved before the first preview, because showPreview may zoom; iDone puts this view
            // back.
            m_savedView = new mgXform_c(draw->getPanZoomXform());
            hostLogLine("view pan zoom saved");
        }
        showPreview();
    } else {
        m_zoom = 0;
    }
}

rtuiRepairRouteCmd_c::~rtuiRepairRouteCmd_c() {
    delete m_savedView;
    // The preview copies and the candidates are separate objects, so each set is freed by itself.
    // The pointers in m_chosen are among the candidates and must not be freed again.
    for (auto& [key, curve] : m_previewBodies) gcCurve_w::destroy(curve);
    for (auto& [key, s] : m_solutions)
        for (gcCurve_w*& c : s.curves) {
            gcCurve_w::destroy(c);
            c = nullptr;
        }
}

int rtuiRepairRouteCmd_c::candidatesOf(int problem) const {
    auto it = m_solutions.find(problem);
    return it == m_solutions.end() ? 0 : it->second.count();
}

int rtuiRepairRouteCmd_c::getCurrentProblem() const {
    // Returns the map key, which iDone uses as an index into m_segments, and not the position
    // among the problems. With problems at keys 2 and 5, position 1 gives 5.
    if (m_problemPos == -2 || m_solutions.empty()) return -1;
    auto it = m_solutions.begin();
    std::advance(it, std::max(0, m_problemPos));
    return it->first;
}

int rtuiRepairRouteCmd_c::getChosenIndex(int problem) const {
    auto s = m_solutions.find(problem);
    auto c = m_chosen.find(problem);
    if (s == m_solutions.end() || c == m_chosen.end() || !c->second) return -1;
    // The match is by address, so m_chosen must hold the candidate pointers themselves; a copy of
    // a curve would give -1.
    for (int i = 0; i < s->second.count(); ++i)
        if (s->second.curves[i] == c->second) return i;
    return -1;
}

void rtuiRepairRouteCmd_c::showPreview() {
    uiDocDrawMan_c* draw = uiDocDrawMan_c::of(m_doc);
    if (!draw || !modelDocSketch_c::moSketchInProgr(m_doc)) return;
    const int current = getCurrentProblem();
    // The chosen curves in segment order, the current problem's first.
    std::vector<std::pair<int, gcCurve_w*>> edges;
    for (const auto& [key, curve] : m_chosen)
        if (curve) edges.emplace_back(key, curve);
    // The current problem trades places with the first entry. With keys 2, 5 and 7 and 7 current,
    // the order becomes 7, 5, 2. Keys are unique, so at most one swap happens.
    for (size_t j = 0; j < edges.size(); ++j)
        if (edges[j].first == current) std::swap(edges[0], edges[j]);
    for (size_t j = 0; j < edges.size(); ++j) {
        const int index = static_cast<int>(j);
        // Each position keeps one copy, and the copy from the last preview is freed before a new
        // one replaces it. The temporary graphic's number is the position plus one, which
        // removePreview relies on to find it again.
        gcCurve_w*& body = m_previewBodies[index];
        gcCurve_w::destroy(body);
        body = new gcCurve_w(*edges[j].second);
        draw->updateTempGraphic(body, index + 1, j == 0 ? kCurrentWidth : kOtherWidth, kPreviewColour);
        // Only the current problem's curve is framed, by a box around 33 points at parameters 0 to
        // 1 in steps of 1/32. Clearing m_zoom afterwards leaves the view alone while candidates of
        // the same problem are cycled; a step to another problem sets it again.
        if (j == 0 && m_zoom) {
            mgPoint_c low = body->evaluate(0.0), high = low;
            for (int k = 1; k <= 32; ++k) {
                const mgPoint_c p = body->evaluate(k / 32.0);
                low = mgPoint_c(std::min(low.x(), p.x()), std::min(low.y(), p.y()), std::min(low.z(), p.z()));
                high = mgPoint_c(std::max(high.x(), p.x()), std::max(high.y(), p.y()), std::max(high.z(), p.z()));
            }
            draw->zoomToBox(low, high, 1, 0, 1.0);
            m_zoom = 0;
        }
    }
    if (m_doc && m_doc->hasActiveBrepView()) m_doc->activeBrepView()->refreshGraphics();
}

void rtuiRepairRouteCmd_c::removePreview() {
    if (uiDocDrawMan_c* draw = uiDocDrawMan_c::of(m_doc)) {
        // The graphics are taken down before the curves they were drawn from are freed below.
        draw->destroyTempGraphic(0, 1, nullptr);
        for (const auto& [index, body] : m_previewBodies) draw->destroyTempGraphic(index + 1, 1, nullptr);
    }
    for (auto& [index, body] : m_previewBodies) gcCurve_w::destroy(body);
    m_previewBodies.clear();
}

int rtuiRepairRouteCmd_c::iRun() {
    // A failed search ends the command at once: the wire data page is told, the message is shown
    // if the status has one, and the selection is cleared.
    if (!m_status.isOk()) {
        if (uiDvePage_c* page = wireDataPage(m_doc)) SendMessageW(page, WM_COMMAND, kCmdRepairSelectedSegments, 0);
        if (m_status.getMsgId()) ui_MessageBoxId(m_status.getMsgId(), MB_ICONEXCLAMATION);
        done();
        if (m_doc && m_doc->getSelectionMan()) m_doc->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        return 0;
    }
    // The sketch as it is before any candidate is applied: the command's
    // undo step when it applies one.
    if (sgSketch* sk = m_route ? m_route->getRouteSketch() : nullptr) {
        const CString text = ut_LoadString(kCmdRepairSelectedSegments);
        // The step's name is the part after the line break: for a text of "abc", a break and
        // "def", Find gives 3 and Mid(4) keeps "def". Without a break the whole text is used.
        const int cut = text.Find(L'\n');
        m_undo = std::make_unique<skUndoObject>(m_doc, sk, cut < 0 ? text : text.Mid(cut + 1), 0, nullptr, 1);
    }
    if (uiDvePage_c* page = wireDataPage(m_doc)) {
        SendMessageW(page, WM_COMMAND, kCmdRepairSelectedSegments, 0);
        // Its Next and Back step through the candidates: of use from two on.
        const int stepping = m_totalCandidates >= 2 ? 1 : 0;
        page->enableSheetButton(rtuiRepairRouteMessageDve_c::kBackButton, stepping);
        page->enableSheetButton(rtuiRepairRouteMessageDve_c::kNextButton, stepping);
        return 1;
    }
    auto* page = new rtuiRepairRouteMessageDve_c(m_doc, kMessageText, 0, 0, this, 1);
    uiBaseView_c* view = m_doc && !am_GetApp()->isAPICall() ? m_doc->activeBrepView() : nullptr;
    uiModelFrame_c* frame = view ? view->GetParentFrame() : nullptr;
    // Without a frame, as in an API call, the page is discarded here because nothing else took it,
    // and the command goes on without one.
    if (!frame) {
        delete page;
        return 1;
    }
    frame->showPage(page);
    hostLogLine("page shown " + std::to_string(rtuiRepairRouteMessageDve_c::kTemplate) + " " +
                toUtf8(page->getDefaultTitle().str()));
    page->registerSheetButtons(page->getSheetButtonManager());
    m_pageShown = 1;
    return 1;
}

int rtuiRepairRouteCmd_c::onKeyDown(unsigned key, unsigned, unsigned) {
    if (key == VK_RETURN) {
        done();
        return 1;
    }
    // Unused keys also return 1, the same as those handled.
    if (key != VK_TAB && key != kBackKey) return 1;
    if (m_problemPos == -2 || m_totalCandidates <= 0) return 1;
    const int problems = static_cast<int>(m_solutions.size());
    const bool back = key == kBackKey;
    if (held(VK_CONTROL)) {
        // A problem step, cyclic over the problems in map order.
        const int pos = std::max(0, m_problemPos);
        // Adding the count before the second remainder keeps a step back from going negative. With
        // 3 problems, back from 0 gives -1, then 2, then 2; forward from 2 gives 3, then 0.
        m_problemPos = ((back ? pos - 1 : pos + 1) % problems + problems) % problems;
        const int current = getCurrentProblem();
        // Each problem keeps its own choice, so cycling resumes from the candidate chosen there
        // earlier.
        m_candidate = std::max(0, getChosenIndex(current));
        m_zoom = 1;
        showPreview();
        logStep();
        return 1;
    }
    const int current = getCurrentProblem();
    const int n = candidatesOf(current);
    if (n > 0) {
        // Both directions wrap: with 3 candidates, back from 0 gives 2 and forward from 2 gives 0.
        if (back || held(VK_SHIFT)) m_candidate = m_candidate == 0 ? n - 1 : m_candidate - 1;
        else m_candidate = (m_candidate + 1) % n;
        m_chosen[current] = m_solutions[current].curves[m_candidate];
    }
    showPreview();
    logStep();
    return 1;
}

void rtuiRepairRouteCmd_c::logStep() const {
    hostLogLine("repair current " + std::to_string(std::max(0, m_problemPos)) + " candidate " +
                std::to_string(m_candidate));
}

void rtuiRepairRouteCmd_c::iDone() {
    uiDvePage_c* page = openPage(m_doc);
    if (m_pageShown && page && page->getTemplateId() == rtuiRepairRouteMessageDve_c::kTemplate) {
        // Cleared before the page is told to close, so that a call coming back from it would not
        // close it a second time.
        m_pageShown = 0;
        page->onESCHit();
    } else if (uiDvePage_c* wires = wireDataPage(m_doc)) {
        tellWireDataPageTheRepairEnded(wires);
    }
    // Without the radii (no sketch was edited at the start) nothing is
    // applied.
    if (m_totalCandidates > 0 && m_radii.size() == static_cast<size_t>(m_segments.count())) {
        CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
        if (app) app->waitCursor(1);
        for (const auto& [key, curve] : m_chosen) {
            // The key picks both the segment and its radius, so one outside the segment list is
            // skipped.
            if (!curve || key < 0 || key >= m_segments.count()) continue;
            // Each segment gets a corrector of its own, holding just that segment and its radius,
            // since doCorrect takes a single curve.
            rtmoBendRadiusCorrector_c apply(m_route, {m_segments[key]}, {m_radii[static_cast<size_t>(key)]});
            apply.doCorrect(curve);
            m_applied = true;
        }
        if (app) app->waitCursor(-1);
    }
    removePreview();
    if (m_route) {
        // This runs even when no curve was applied, as long as there is a route.
        m_route->updateErrorHandler();
        if (sgSketch* sk = m_route->getRouteSketch()) sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    }
    if (m_savedView) {
        if (uiDocDrawMan_c* draw = uiDocDrawMan_c::of(m_doc)) draw->setPanZoomXform(*m_savedView);
        delete m_savedView;
        m_savedView = nullptr;
    }
    // The wire data page lists what the repair may have changed: it reads
    // the document again.
    if (uiDvePage_c* wires = m_doc && m_doc->hasActiveBrepView() ? wireDataPage(m_doc) : nullptr)
        wires->updateDataFromDocument(m_doc);
    if (m_doc && m_doc->hasActiveBrepView()) m_doc->activeBrepView()->refreshGraphics();
}

uiUndoObject_c* rtuiRepairRouteCmd_c::createUndoObject() {
    // Ownership passes to the caller, so a second call returns null. When nothing was applied, the
    // command keeps the step and frees it itself.
    return m_applied ? m_undo.release() : nullptr;
}

void rtuiRepairRouteCmd_c::iAbort() {
    // Closing the page may lead back here, and the flag makes a repeated call do nothing.
    if (m_aborting) return;
    m_aborting = true;
    removePreview();
    uiDvePage_c* page = openPage(m_doc);
    if (m_pageShown && page && page->getTemplateId() == rtuiRepairRouteMessageDve_c::kTemplate) {
        m_pageShown = 0;
        page->onESCHit();
    } else if (uiDvePage_c* wires = wireDataPage(m_doc)) {
        tellWireDataPageTheRepairEnded(wires);
    }
}
