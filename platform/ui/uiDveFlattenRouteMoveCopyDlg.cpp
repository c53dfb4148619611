/*
 * Plays a move page without a window: moves typed in advance wait in a queue, and showing a page
 * takes at most one of them. The entities have to be set before the page is shown, because both
 * the logged points and the move work on that list. Applying a move pushes an undo step and then
 * translates the entities in their sketch.
 */
#include "ui/uiDveFlattenRouteMoveCopyDlg.h"
#include "geom/mgXform.h"
#include "log/hostLog.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/skUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoStack.h"

#include <deque>
#include <sstream>
#include <utility>

namespace {
// One queue serves all pages, oldest move first, so two queued moves need two pages shown.
std::deque<std::pair<double, double>>& queuedMoves() {
    static std::deque<std::pair<double, double>> moves;
    return moves;
}

// Positions are read from the sketch at the time of the call, so the same list gives the old
// places before a move and the new ones after it. Segments are skipped.
void logPoints(const std::vector<sgEntHandle>& entities, const char* prefix, const char* joiner) {
    for (const auto& e : entities) {
        if (!e.isPoint()) continue;
        const mgPoint_c p = sgPointHandle(e).getPoint();
        std::ostringstream os;
        os << prefix << e.getIndex() << joiner << p.x() << ' ' << p.y() << ' ' << p.z();
        hostLogLine(os.str());
    }
}
}  // namespace

void uiDveFlattenRouteMoveCopyDlg_c::queueMove(double dx, double dy) {
    queuedMoves().emplace_back(dx, dy);
}

uiDveFlattenRouteMoveCopyDlg_c::uiDveFlattenRouteMoveCopyDlg_c(uiModelDoc_c* doc, uiFlatttenRouteMoveCopyCmd_c*,
                                                               const mgVector_c& direction, int operation)
    : m_doc(doc), m_direction(direction), m_operation(operation) {}

void uiDveFlattenRouteMoveCopyDlg_c::SetEntArray(const std::vector<sgEntHandle>& entities) {
    m_entities = entities;
    size_t points = 0;
    for (const auto& e : entities) points += e.isPoint() ? 1 : 0;
    hostLogLine("move/copy page entities " + std::to_string(entities.size()) + " segments " +
                std::to_string(entities.size() - points) + " points " + std::to_string(points));
}

void uiDveFlattenRouteMoveCopyDlg_c::show() {
    std::ostringstream os;
    os << "move/copy page shown direction " << m_direction.x() << ' ' << m_direction.y() << ' ' << m_direction.z()
       << " operation " << m_operation;
    hostLogLine(os.str());
    logPoints(m_entities, "move/copy page point ", " at ");
    if (queuedMoves().empty()) return;
    const auto [dx, dy] = queuedMoves().front();
    queuedMoves().pop_front();
    ApplyMoveRouteSegmentThroughAPI(dx, dy);
}

void uiDveFlattenRouteMoveCopyDlg_c::ApplyMoveRouteSegmentThroughAPI(double dx, double dy) {
    std::ostringstream os;
    os << "move/copy applied " << dx << ' ' << dy;
    hostLogLine(os.str());
    // The first entity decides the sketch. With an empty list the move ends here, already logged
    // as applied but with no undo step.
    sgSketch* sketch = m_entities.empty() ? nullptr : m_entities.front().getSketch();
    if (!sketch) return;
    // The step is made before the sketch changes; without a document or a stack the move still
    // happens, but cannot be undone.
    if (uiUndoStack_c* undo = m_doc ? m_doc->getUndoStack() : nullptr)
        undo->push(new skUndoObject(m_doc, sketch, CString(L"Move"), 0, nullptr, 0));
    sketch->applyXform(m_entities, mgXform_c::translation(mgVector_c(dx, dy, 0)));
    logPoints(m_entities, "move/copy moved point ", " to ");
}
