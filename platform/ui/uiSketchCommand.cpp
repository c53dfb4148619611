/*
 * Turns a pointer press and release into one undoable step on a sketch. A press picks the nearest
 * segment, opens an undo object, and lets the subclass's onStartDrag act on both; its answer
 * decides whether the undo object is pushed or freed. A release runs onEndDrag and pushes whatever
 * undo object is still held. Picking and snapping share one screen tolerance, while the selection
 * filters live in a table common to all commands and keyed by document.
 */
#include "ui/uiSketchCommand.h"
#include "log/hostLog.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/skUndoObject.h"
#include "ui/uiBaseView.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSketch.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <utility>

IMPLEMENT_DYNAMIC(uiSketchCommand_c, uiCommand_c)

namespace {
// The sketch filters of the documents' selections.
std::map<const uiModelDoc_c*, std::pair<uiSketchCommand_c::sketchFilter_f, void*>>& filters() {
    // Allocated once and never deleted, so the table stays usable while other static objects are
    // destroyed at exit. An entry lasts until a null filter is set for its document.
    static auto* f = new std::map<const uiModelDoc_c*, std::pair<uiSketchCommand_c::sketchFilter_f, void*>>;
    return *f;
}
}  // namespace

double uiSketchCommand_c::getScreenToleranceInView(const uiBaseView_c* view, double factor) {
    constexpr double kAperturePixels = 5.0;
    if (!view || view->getScale() <= 0.0) return 1e-7;
    // At a scale of 1000 pixels per model unit and factor 1, the aperture is 5 / 1000 = 0.005
    // units. The 1e-7 fallback ignores the factor.
    return kAperturePixels / view->getScale() * factor;
}

int uiSketchCommand_c::getClosestPoint(const sgEntHandle& segment, const mgPoint_c& p, mgPoint_c* out) {
    sgSegmentHandle s(segment);
    if (!s.isValid() || !out) return 0;
    // Coarse samples, then a narrowing search around the best one: exact
    // for lines, well below any pick tolerance for arcs and splines.
    constexpr int kSamples = 64;
    auto dist = [&](double t) { return s.evaluate(t).distance(p); };
    double best = 0.0, bestD = dist(0.0);
    for (int i = 1; i <= kSamples; ++i) {
        const double t = static_cast<double>(i) / kSamples, d = dist(t);
        if (d < bestD) {
            bestD = d;
            best = t;
        }
    }
    // The bracket reaches one sample to either side of the best, clamped to the segment's range 0
    // to 1. With the best at t = 0.5 it runs from 0.484375 to 0.515625.
    double lo = std::max(0.0, best - 1.0 / kSamples), hi = std::min(1.0, best + 1.0 / kSamples);
    // Each round drops the third of the bracket beyond the worse probe. This needs a single
    // minimum inside the bracket, which is what the coarse samples are for.
    for (int i = 0; i < 100; ++i) {
        const double a = lo + (hi - lo) / 3.0, b = hi - (hi - lo) / 3.0;
        if (dist(a) < dist(b)) hi = b;
        else lo = a;
    }
    *out = s.evaluate((lo + hi) / 2.0);
    return 1;
}

int uiSketchCommand_c::isClosed(const sgEntHandle& segment) {
    sgSegmentHandle s(segment);
    // Compares point indexes, not positions: ends that coincide but are two separate sketch points
    // count as open.
    return s.isValid() && s.getStartPointHandle().getIndex() == s.getEndPointHandle().getIndex() ? 1 : 0;
}

void uiSketchCommand_c::setSketchFilterFn(uiModelDoc_c* doc, sketchFilter_f fn, void* data) {
    if (fn) filters()[doc] = {fn, data};
    else filters().erase(doc);
}

uiSketchCommand_c::sketchFilter_f uiSketchCommand_c::getSketchFilterFn(uiModelDoc_c* doc) {
    auto it = filters().find(doc);
    return it == filters().end() ? nullptr : it->second.first;
}

int uiSketchCommand_c::passesSketchFilter(uiModelDoc_c* doc, const sgEntHandle* entity) {
    auto it = filters().find(doc);
    // The stored function can be called without a null test because setSketchFilterFn erases the
    // entry instead of storing null.
    return it == filters().end() || !it->second.first(entity, it->second.second) ? 1 : 0;
}

uiSketchCommand_c::uiSketchCommand_c(uoSketch* sketch, uiModelDoc_c* doc, int flag)
    : uiCommand_c(doc), m_sketch(sketch), m_flag(flag) {}

uiSketchCommand_c::~uiSketchCommand_c() {
    // Frees a step that was neither pushed nor taken. Both ways of handing it over set m_curUndo
    // to null first, so it is not freed twice.
    delete m_curUndo;
}

void uiSketchCommand_c::setPickedEntity(const sgEntHandle* e) {
    if (e && e->isValid()) m_picked = std::make_unique<sgEntHandle>(*e);
    else m_picked.reset();
}

void uiSketchCommand_c::setCursorId(int id, int) {
    if (id == m_cursor) return;
    m_cursor = id;
    hostLogLine("cursor " + std::to_string(id));
}

int uiSketchCommand_c::searchSnapPoint(uiBaseView_c* view, mgPoint_c& p, sgPointHandle* snap, int) {
    sgSketch* sk = m_sketch ? m_sketch->getSketch() : nullptr;
    if (!sk) return 0;
    const double tol = getScreenToleranceInView(view, 1.0);
    double best = std::numeric_limits<double>::max();
    int found = -1;
    for (int i = 0; i < sk->slotCount(sgEntHandle::typePoint); ++i) {
        sgPointHandle q(sk, i);
        if (!q.isValid()) continue;
        const double d = q.getPoint().distance(p);
        // The strict comparison lets the lowest index win among equally near points. Until a point
        // is found, p and *snap stay as the caller passed them.
        if (d <= tol && d < best) {
            best = d;
            found = i;
        }
    }
    if (found < 0) return 0;
    if (snap) *snap = sgPointHandle(sk, found);
    p = sgPointHandle(sk, found).getPoint();
    return 1;
}

uiUndoObject_c* uiSketchCommand_c::createUndoObject(const CString& name) {
    // When a step is already open its object is returned and the new name is ignored, so repeated
    // calls within a step share one undo object.
    if (!m_curUndo)
        m_curUndo = new skUndoObject(getDocument(), m_sketch ? m_sketch->getSketch() : nullptr, name, 0, nullptr, 1);
    return m_curUndo;
}

int uiSketchCommand_c::pushCurUndoObject() {
    uiUndoObject_c* u = m_curUndo;
    // Let go before the push, because the stack owns the object from then on and deletes it at
    // once while undo recording is held off. The answer 1 therefore means handed over, not
    // recorded.
    m_curUndo = nullptr;
    if (!u) return 0;
    if (getDocument()) getDocument()->getUndoStack()->push(u);
    else delete u;
    return 1;
}

uiUndoObject_c* uiSketchCommand_c::createUndoObject() {
    uiUndoObject_c* u = m_curUndo;
    m_curUndo = nullptr;
    return u;
}

void uiSketchCommand_c::onDynamicHighlight(uiBaseView_c* view, const mgPoint_c& point) {
    sgSketch* sk = m_sketch ? m_sketch->getSketch() : nullptr;
    // Dropped before the sketch is tested, so an old pick does not survive a call that finds
    // nothing.
    m_picked.reset();
    if (!sk) return;
    const double tol = getScreenToleranceInView(view, 1.0);
    double best = std::numeric_limits<double>::max();
    // At equal distance the earlier type wins: a line before an arc, an arc before a spline.
    for (int type : {sgEntHandle::typeLine, sgEntHandle::typeArc, sgEntHandle::typeSpline})
        for (int i = 0; i < sk->slotCount(type); ++i) {
            sgSegmentHandle s(sk, i, type);
            mgPoint_c q;
            if (!s.isValid() || !getClosestPoint(s, point, &q)) continue;
            const double d = q.distance(point);
            if (d > tol || d >= best) continue;
            best = d;
            m_picked = std::make_unique<sgEntHandle>(sk, i, type);
        }
    setCursorId(0, 1);
}

int uiSketchCommand_c::pressAt(uiBaseView_c* view, const mgPoint_c& point) {
    onDynamicHighlight(view, point);
    // Opened after the pick and before onStartDrag, so that the undo object exists before the hook
    // can change the sketch. The hook may free it and set null; the push and the delete below both
    // accept that.
    createUndoObject(CString(L"Sketch step"));
    const int r = onStartDrag(view, point);
    if (r) pushCurUndoObject();
    else {
        delete m_curUndo;
        m_curUndo = nullptr;
    }
    // The answer is kept in a local because no member may be read once done() has freed the
    // command.
    if (m_finish) done();  // frees the command
    return r;
}

void uiSketchCommand_c::releaseAt(uiBaseView_c* view, const mgPoint_c& point) {
    onEndDrag(view, point);
    pushCurUndoObject();
    if (m_finish) done();  // frees the command
}
