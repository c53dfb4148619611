/*
 * Keeps the state of a route flattening session and reports operations to conduviaCalls_c through
 * enter. Setters and addFlatRouteSegment store the input, StartAutoLayout can turn stored harness
 * records into a flat layout, and the getters then read the results. Group operations maintain the
 * set of laid-out segment ids. A separate part tracks which edit tool is active and the value set
 * for each tool. Stored state generally changes whatever the call answers, so a returned 0 doesn't
 * mean that nothing was stored.
 */
#include "conduvia/QMAutoLayout.h"
#include "app/QmlSession.h"
#include "conduvia/QMHarnessLayout.h"
#include "conduvia/conduviaCalls.h"

#include <cmath>

using conduviaArgs::join;

namespace {
// Adds the class prefix to the name and passes 1 as the last argument; most methods return the
// answer unchanged.
int enter(const char* op, const std::string& args = std::string()) {
    return conduviaCalls_c::get().call(std::string("QMAutoLayout::") + op, args, 1);
}

// An unknown id answers 0 and leaves out as the caller had it.
int idsOf(const std::map<long, QMAutoLayout::idPairs_t>& m, long id, QMAutoLayout::idPairs_t& out) {
    auto it = m.find(id);
    if (it == m.end()) return 0;
    out = it->second;
    return 1;
}
}  // namespace

// Assigning a fresh object returns all members to their initial values, so a new member needs a
// default initialiser but no line here.
void QMAutoLayout::reset() {
    enter("reset");
    *this = QMAutoLayout();
}

int QMAutoLayout::xsetRouteGridSpacing(double x, double y) {
    int r = enter("xsetRouteGridSpacing", join(x, y));
    m_gridX = x;
    m_gridY = y;
    return r;
}

int QMAutoLayout::setComponentMap(const std::map<long, std::wstring>& components) {
    int r = enter("setComponentMap", join(components));
    m_components = components;
    return r;
}

int QMAutoLayout::setInlineComponentMap(const std::map<long, std::wstring>& components) {
    int r = enter("setInlineComponentMap", join(components));
    m_inlineComponents = components;
    return r;
}

// Before a harness layout these are the points as they were added; after it they are the laid-out
// pieces, five numbers each.
int QMAutoLayout::getOutputPoints(std::vector<double>& points) {
    int r = enter("getOutputPoints");
    points = m_points;
    return r;
}

int QMAutoLayout::getOutputConstraints(std::vector<int>& constraints) {
    int r = enter("getOutputConstraints");
    constraints = m_constraints;
    return r;
}

int QMAutoLayout::getRouteSegIDsVector(std::vector<long>& ids) {
    int r = enter("getRouteSegIDsVector");
    ids.assign(m_laidOut.begin(), m_laidOut.end());
    return r;
}

int QMAutoLayout::getRouteSegmentIDs(std::vector<long>& ids) {
    int r = enter("getRouteSegmentIDs");
    ids.clear();
    // These are the ids given to SetSketchSegmtIdnPointIdByRouteSegmentId, in ascending order, and
    // not the laid-out ids that getRouteSegIDsVector answers.
    for (const auto& kv : m_segIds) ids.push_back(kv.first);
    return r;
}

int QMAutoLayout::GetSketchPointIdByRouteSegmentId(long routeSegId, idPairs_t& pointIds) {
    int r = enter("GetSketchPointIdByRouteSegmentId", join(routeSegId));
    // Without an entry for the segment the answer is 0, even when the call itself answered 1.
    return idsOf(m_pointIds, routeSegId, pointIds) ? r : 0;
}

int QMAutoLayout::GetSketchLineIdByRouteSegmentId(long routeSegId, idPairs_t& lineIds) {
    int r = enter("GetSketchLineIdByRouteSegmentId", join(routeSegId));
    // Reads the same table as GetSketchSegmtIdByRouteSegmentId, so the line ids and segment ids of
    // a route segment are equal here.
    return idsOf(m_segIds, routeSegId, lineIds) ? r : 0;
}

int QMAutoLayout::GetSketchSegmtIdByRouteSegmentId(long routeSegId, idPairs_t& segIds) {
    int r = enter("GetSketchSegmtIdByRouteSegmentId", join(routeSegId));
    return idsOf(m_segIds, routeSegId, segIds) ? r : 0;
}

int QMAutoLayout::addFlatRouteSegment(std::vector<double> points, const std::vector<double>& values,
                                      const std::vector<int>& constraints) {
    int r = enter("addFlatRouteSegment", join(points, values, constraints));
    // Appends, so segments build up over several calls until reset or a harness layout. Two
    // harness records of three points and one value each leave 6 points and 2 values, the 3 to 1
    // ratio that layOutHarness checks for.
    m_points.insert(m_points.end(), points.begin(), points.end());
    m_values.insert(m_values.end(), values.begin(), values.end());
    m_constraints.insert(m_constraints.end(), constraints.begin(), constraints.end());
    return r;
}

int QMAutoLayout::Get2DpointForConnector(std::map<std::wstring, long>& connectors) {
    int r = enter("Get2DpointForConnector");
    // Turns id-to-name into name-to-id. Inline components come second and win a shared name: J1 as
    // component 3 and as inline component 7 answers 7. Entries already in connectors stay unless
    // their name occurs here.
    for (const auto* m : {&m_components, &m_inlineComponents})
        for (const auto& kv : *m) connectors[kv.second] = kv.first;
    return r;
}

int QMAutoLayout::Get2DSketchPointIdBy3DSketchPointId(std::pair<long, long> point3d, std::pair<long, long>& point2d) {
    int r = enter("Get2DSketchPointIdBy3DSketchPointId", join(point3d));
    // The flat copy keeps the ids of the route it was made from.
    point2d = point3d;
    return r;
}

int QMAutoLayout::Get3DSketchPointIdBy2DSketchPointId(long routeSegId, std::pair<long, long> point2d,
                                                      std::pair<long, long>& point3d) {
    int r = enter("Get3DSketchPointIdBy2DSketchPointId", join(routeSegId, point2d));
    // The inverse of Get2DSketchPointIdBy3DSketchPointId: ids are equal on both sides, so the
    // segment id goes only into the call.
    point3d = point2d;
    return r;
}

int QMAutoLayout::StartAutoLayout2(IQmlHost* host, int kind, bool a, int b, bool c, const std::wstring& name,
                                   const std::vector<long>& ids, const std::vector<long>& otherIds, bool d,
                                   IDispatch** output, bool e, const std::wstring& text) {
    // Cleared before the call, so the caller never reads a stale pointer from output.
    if (output) *output = nullptr;
    return enter("StartAutoLayout2", join(host, kind, a, b, c, name, ids, otherIds, d, e, text));
}

int QMAutoLayout::StartAutoLayout(IQmlHost* host, int kind, bool a, bool b, IDispatch** output, bool c,
                                  const std::wstring& text) {
    if (output) *output = nullptr;
    int r = enter("StartAutoLayout", join(host, kind, a, b, c, text));
    // Only a nonzero answer and the harness kind start the layout; otherwise the stored points
    // stay as they were added.
    if (r && kind == kHarnessLayout) layOutHarness();
    return r;
}

void QMAutoLayout::layOutHarness() {
    // The harness was given as one record a segment: points {id, from, to}
    // and the values {3D length}.
    if (m_values.empty() || m_points.size() != 3 * m_values.size()) return;
    std::vector<QMHarnessLayout::segment_s> segments;
    // Ids travel as doubles, so lround brings back the whole number. Segment 1 takes m_points[3]
    // to m_points[5] and m_values[1].
    for (size_t i = 0; i < m_values.size(); ++i)
        segments.push_back({std::lround(m_points[3 * i]), std::lround(m_points[3 * i + 1]),
                            std::lround(m_points[3 * i + 2]), m_values[i]});
    // The input is already copied into segments, so m_points can now take the output. Each piece
    // becomes {id, x1, y1, x2, y2}: piece 12 from (0, 0) to (100, 0) is stored as 12, 0, 0, 100,
    // 0.
    m_points.clear();
    m_constraints.clear();
    for (const auto& p : QMHarnessLayout::layout(segments)) {
        m_points.insert(m_points.end(), {static_cast<double>(p.id), p.x1, p.y1, p.x2, p.y2});
        m_laidOut.insert(p.id);
    }
}

int QMAutoLayout::GetMultiPinConnectorLocByName(const std::wstring& name, std::vector<double>& location,
                                                std::vector<double>& direction) {
    return enter("GetMultiPinConnectorLocByName", join(name));
}

void QMAutoLayout::SetSketchSegmtIdnPointIdByRouteSegmentId(const std::map<long, idPairs_t>& segIds,
                                                            const std::map<long, idPairs_t>& pointIds) {
    enter("SetSketchSegmtIdnPointIdByRouteSegmentId", join(segIds, pointIds));
    // Replaces both tables as a whole. The sketch id getters, getRouteSegmentIDs and
    // GetRootSegment read them, so this call has to come first.
    m_segIds = segIds;
    m_pointIds = pointIds;
}

int QMAutoLayout::LayoutGroup(IQmlHost* host, int kind, const std::vector<long>& ids, long a, long b, bool c, int d,
                              bool e, const std::wstring& text, bool f, IDispatch* object) {
    int r = enter("LayoutGroup", join(host, kind, ids, a, b, c, d, e, text, f, object));
    // From here on getRouteSegIDsVector reports these ids, until UpdateGroup or DeleteGroup
    // removes them or reset clears them.
    m_laidOut.insert(ids.begin(), ids.end());
    return r;
}

int QMAutoLayout::SelectiveUpdateLayoutGroup(IQmlHost* host, int kind, const std::vector<long>& ids, long a, long b,
                                             bool c, int d, bool e, const std::wstring& text, bool f, IDispatch* object,
                                             const std::map<long, std::pair<long, long>>& pairs,
                                             const std::map<long, std::vector<double>>& values,
                                             const std::map<long, std::set<long>>& sets) {
    int r =
        enter("SelectiveUpdateLayoutGroup", join(host, kind, ids, a, b, c, d, e, text, f, object, pairs, values, sets));
    m_laidOut.insert(ids.begin(), ids.end());
    return r;
}

int QMAutoLayout::UpdateGroup(IQmlHost* host, int kind, const std::vector<long>& ids, const std::vector<long>& added,
                              const std::vector<long>& removed, bool c, int d, bool e, const std::wstring& text, bool f,
                              IDispatch* object) {
    int r = enter("UpdateGroup", join(host, kind, ids, added, removed, c, d, e, text, f, object));
    // Only added and removed change the set; ids goes into the call alone. Removal runs last, so
    // an id in both lists ends up removed.
    m_laidOut.insert(added.begin(), added.end());
    for (long id : removed) m_laidOut.erase(id);
    return r;
}

int QMAutoLayout::DeleteGroup(const std::vector<long>& ids, IDispatch* object) {
    int r = enter("DeleteGroup", join(ids, object));
    // Erasing an id that was never laid out does nothing.
    for (long id : ids) m_laidOut.erase(id);
    return r;
}

int QMAutoLayout::GetActiveButtonFromDVE() {
    enter("GetActiveButtonFromDVE");
    // With the modifier on, 56 is reported as 62 and 57 as 63, and any other state as 60. With it
    // off, the answer is the active tool itself, or 0 after that tool was unchecked.
    if (m_with60) return m_activeTool == 56 ? 62 : m_activeTool == 57 ? 63 : 60;
    return m_activeTool;
}

void QMAutoLayout::SetEditFlattenInputParameterToDVE(int toolId, double value) {
    enter("SetEditFlattenInputParameterToDVE", join(toolId, value));
    m_toolValues[toolId] = value;
}

void QMAutoLayout::GetEditingParametersFromDVE(int toolId, double& value) {
    enter("GetEditingParametersFromDVE", join(toolId));
    auto it = m_toolValues.find(toolId);
    // A tool with no stored value leaves value untouched, so the caller can preset a default.
    if (it != m_toolValues.end()) value = it->second;
}

void QMAutoLayout::OnButtonClickEvent(int toolId, bool checked) {
    enter("OnButtonClickEvent", join(toolId, checked));
    // 60 modifies 56 and 57; it keeps the tool it modifies active.
    if (toolId == 60) {
        // m_activeTool stays as it is: checking 56 and then 60 makes GetActiveButtonFromDVE answer
        // 62, and unchecking 60 brings back 56.
        m_with60 = checked ? 1 : 0;
        return;
    }
    if (checked) {
        // A tool checked again keeps the sub-tool chosen under it.
        const bool subOf8 = m_activeTool == 56 || m_activeTool == 57 || m_activeTool == 64;
        const bool subOf35 = m_activeTool == 36 || m_activeTool == 37;
        // If 57 is active and 8 is checked again, 57 stays active; the same holds for 36 and 37
        // under 35.
        if ((toolId == 8 && subOf8) || (toolId == 35 && subOf35)) return;
        // The modifier survives a change among 8, 56 and 57 and is dropped for other tools. With
        // it on, going from 56 to 57 reports 63, while going to 35 reports 35.
        if (toolId != 56 && toolId != 57 && toolId != 8) m_with60 = 0;
        m_activeTool = toolId;
    } else if (m_activeTool == toolId) {
        // Reached only when the active tool itself is unchecked; a late uncheck of a tool that was
        // already replaced changes nothing.
        m_activeTool = 0;
        m_with60 = 0;
    }
}

int QMAutoLayout::LaunchFormBoardEditToolPage() {
    return enter("LaunchFormBoardEditToolPage");
}

void QMAutoLayout::SetFlattenedPreviewData(std::vector<std::pair<long, std::vector<double*>>> data) {
    // Only the count goes into the call, and it must be read before data is moved from.
    enter("SetFlattenedPreviewData", "n=" + std::to_string(data.size()));
    // The inner vectors hold pointers, so this keeps addresses and not copies of the numbers.
    m_preview = std::move(data);
}

std::map<int, std::vector<long>> QMAutoLayout::GetRouteSegmentsInLoop() {
    enter("GetRouteSegmentsInLoop");
    return {};
}

std::vector<long> QMAutoLayout::GetNotToFlattenLoopSegmentIDs() {
    enter("GetNotToFlattenLoopSegmentIDs");
    // Answers the list last given to SetNotToFlattenLoops, as a copy.
    return m_notToFlatten;
}

int QMAutoLayout::GetAnnotationVisibility(std::map<long, long>& visibility) {
    const int r = enter("GetAnnotationVisibility");
    // The map is filled only when the answer is exactly 1 and a session exists; otherwise the
    // caller's map is unchanged.
    if (r == 1)
        if (QmlSession_c* session = QmlSession_c::get()) visibility = session->annotationVisibility();
    return r;
}

int QMAutoLayout::GetFanoutToRsegmentMap(std::map<std::wstring, std::vector<long>>& fanouts) {
    return enter("GetFanoutToRsegmentMap");
}

int QMAutoLayout::GetRootSegment(long& root) {
    int r = enter("GetRootSegment");
    // The map is ordered, so the root is the lowest segment id: 5 for segments 5 and 9. With no
    // segments set it is 0.
    root = m_segIds.empty() ? 0 : m_segIds.begin()->first;
    return r;
}

void QMAutoLayout::GetDiscreteBundleIDInformation(std::map<long, std::map<long, long>>& bundles,
                                                  std::multimap<long, long>& wires) {
    enter("GetDiscreteBundleIDInformation");
}

void QMAutoLayout::SetNotToFlattenLoops(std::vector<long> ids) {
    // Has to run before the move below, which leaves ids without its content. The new list
    // replaces the earlier one.
    enter("SetNotToFlattenLoops", join(ids));
    m_notToFlatten = std::move(ids);
}
