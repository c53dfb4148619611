/*
 * Takes back an added, edited or removed pipe slope together with what hangs on it: mates,
 * fittings, weld gaps, stored slope entries and the lines named by pipes and tubes. Beforehand
 * takeRoles, keepEntries and, for an edit, takeEditedSlope copy the slope's state into the step.
 * doUndo then rebuilds helpers from those copies and runs their steps around the base class's
 * sketch undo. The order matters, since mates and permanent junctions are found through the slope
 * entry in the route's store.
 */
#include "fabrication/routingPipeSlopeUndoObject.h"
#include "afx/suObList.h"
#include "fabrication/pipeSlopeHelper.h"
#include "fabrication/pipeSlopeIds.h"
#include "fabrication/pipeSlopeMates.h"
#include "fabrication/rtuiPipeSlopeCmd.h"
#include "model/moComponent.h"
#include "resources/stringTable.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"

#include <algorithm>

using namespace pipeSlopeIds;

namespace {
// The lines and points a slope gives its roles, copied between the helper,
// a stored entry, this undo step and its saved roles, which name them alike.
template <class To, class From> void copyRoleLines(To& to, const From& from) {
    // Split points and end flags are not copied here. ownRoles takes the split points from the
    // kept entry, and the takeRoles overloads set the flags.
    to.selectedFixedLine = from.selectedFixedLine;
    to.slopedLine = from.slopedLine;
    to.fixedStubLine = from.fixedStubLine;
    to.moveableStubLine = from.moveableStubLine;
    to.fixedRunLine = from.fixedRunLine;
    to.moveableRunLine = from.moveableRunLine;
    to.fixedPoint = from.fixedPoint;
    to.moveablePoint = from.moveablePoint;
}

// A record without a component gets an empty name, so two such records look alike by name and only
// their lines tell them apart.
CString componentName(const moFabRouteCompFactory_c* ref) {
    return ref && ref->getComponent() ? ref->getComponent()->name() : CString();
}

// The line a pipe names, as a list like a tube's segments.
std::vector<sgEntHandle> linesOf(const moFabRoutePipeRef_c* pipe) {
    const sgLineHandle* l = pipe->getLineHandle();
    return l ? std::vector<sgEntHandle>{*l} : std::vector<sgEntHandle>{};
}

void setLines(moFabRoutePipeRef_c* pipe, const std::vector<sgEntHandle>& lines) {
    // A pipe names one line, so a list of any other length leaves it unchanged.
    if (lines.size() == 1) pipe->setLineHandle(new sgLineHandle(lines.front()));
}

// The record's lines with every line for which `instead` has a line put in
// its place (once: a record already on that line keeps it once).
template <class F> std::vector<sgEntHandle> replaced(const std::vector<sgEntHandle>& lines, F instead) {
    std::vector<sgEntHandle> out;
    for (const sgEntHandle& e : lines) {
        sgEntHandle put = e;
        if (e.getType() == sgEntHandle::typeLine)
            if (const sgEntHandle* other = instead(e)) put = *other;
        if (std::find(out.begin(), out.end(), put) == out.end()) out.push_back(put);
    }
    return out;
}

// Every pipe and tube of the route whose lines `instead` changes takes the
// changed lines; the moves made.
template <class F> std::vector<slopeRecordMove_s> moveRecords(moFabricatedRoute_c* route, F instead) {
    std::vector<slopeRecordMove_s> moves;
    if (!route) return moves;
    for (moFabRoutePipeRef_c* pipe : route->getPipes()) {
        if (!pipe) continue;
        const std::vector<sgEntHandle> before = linesOf(pipe), after = replaced(before, instead);
        // An unchanged pipe yields no move, so undo later touches just the records that were
        // really altered.
        if (after == before || after.size() != 1) continue;
        setLines(pipe, after);
        moves.push_back({componentName(pipe), 0, before, after});
    }
    for (moFabRouteTubeRef_c* tube : route->getTubes()) {
        if (!tube) continue;
        const std::vector<sgEntHandle> before = tube->getTubeSegments(), after = replaced(before, instead);
        if (after == before) continue;
        tube->setTubeSegments(after);
        moves.push_back({componentName(tube), 1, before, after});
    }
    return moves;
}
}  // namespace

std::vector<slopeRecordMove_s> moveRouteRecords(moFabricatedRoute_c* route, int gone, int kept) {
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    // With equal indices there is nothing to move, and no handle is built without a sketch.
    if (!sk || gone == kept) return {};
    const sgLineHandle to(sk, kept);
    // The lambda hands out the address of the local `to`, which is valid because moveRecords
    // finishes before this function returns.
    return moveRecords(
        route, [&](const sgEntHandle& e) -> const sgEntHandle* { return e.getIndex() == gone ? &to : nullptr; });
}

void takeBackRouteRecordMoves(moFabricatedRoute_c* route, const std::vector<slopeRecordMove_s>& moves) {
    if (!route) return;
    // Newest first, because moves can build on each other: after 5 to 7 and then 7 to 9, a record
    // on 9 must go back to 7 before the first move's `after` matches it again.
    for (auto m = moves.rbegin(); m != moves.rend(); ++m) {
        if (m->tube) {
            // Records are found by component name and current lines, not by a kept pointer. The
            // break limits each move to one record, and a move that matches none is passed over.
            for (moFabRouteTubeRef_c* tube : route->getTubes())
                if (tube && componentName(tube) == m->component && tube->getTubeSegments() == m->after) {
                    tube->setTubeSegments(m->before);
                    break;
                }
            continue;
        }
        for (moFabRoutePipeRef_c* pipe : route->getPipes())
            if (pipe && componentName(pipe) == m->component && linesOf(pipe) == m->after) {
                setLines(pipe, m->before);
                break;
            }
    }
}

// A full set of one slope's roles, held by value so that an edit's new slope and the slope it
// replaced can be handled by the same functions.
struct routingPipeSlopeUndoObject::roles_s {
    sgLineHandle selectedFixedLine, slopedLine, fixedStubLine, moveableStubLine, fixedRunLine, moveableRunLine;
    sgPointHandle fixedPoint, moveablePoint, pivotPoint, moveableSplitPoint;
    int fixedEndFree = 0, moveableEndFree = 0;
    std::vector<sgLineHandle> slopedLines;
    std::shared_ptr<moPlaneRef_w> plane;
    // These values remain when no entry was kept: a rise of 0 over a run of 1, which is level.
    double rise = 0.0, run = 1.0;
};

routingPipeSlopeUndoObject::routingPipeSlopeUndoObject(uiModelDoc_c* document, moFabricatedRoute_c* r,
                                                       const CString& name)
    : skUndoObject(document, r ? r->getRouteSketch() : nullptr, name, 0, nullptr, 1), route(r) {}

// Defined here because m_edited owns a roles_s, and that type is complete only in this file.
routingPipeSlopeUndoObject::~routingPipeSlopeUndoObject() = default;

void routingPipeSlopeUndoObject::takeRoles(const pipeSlopeHelper_c& h) {
    copyRoleLines(*this, h);
    fixedEndFree = h.fixedEndFree;
    moveableEndFree = h.moveableEndFree;
    // Tells doUndo that there are roles to work from; while it is 0, undo restores the sketch
    // alone.
    m_recorded = 1;
}

void routingPipeSlopeUndoObject::takeRoles(const moPipeSlope_c& e) {
    copyRoleLines(*this, e);
    // A stored entry has no flags to copy, so they follow from its points: pivotPoint and
    // fixedPoint both at index 12 give 1, while 12 and 15 give 0. The moveable end works the same
    // way.
    fixedEndFree = e.pivotPoint.getIndex() == e.fixedPoint.getIndex() ? 1 : 0;
    moveableEndFree = e.moveableSplitPoint.getIndex() == e.moveablePoint.getIndex() ? 1 : 0;
    m_recorded = 1;
}

// Call this after takeRoles, since slopedLine decides which kept entry becomes slopeEntry. Lines
// without an entry in the store are skipped.
void routingPipeSlopeUndoObject::keepEntries(const moPipeSlopeMgr_c& store, const std::vector<sgLineHandle>& lines) {
    const int first = lines.empty() ? -1 : lines.front().getIndex();
    for (const sgLineHandle& l : lines) {
        auto it = store.entries().find(l.getIndex());
        if (it == store.entries().end()) continue;
        // A copy, so it outlives the removal of the entry from the store.
        m_entries[l.getIndex()] = it->second;
        // Also keeps which lines were filed under this entry, each line once, so that
        // restoreSlopeEntries can file them again.
        for (const auto& filed : store.filedUnderLines())
            if (filed.second == l.getIndex() &&
                std::none_of(m_filed.begin(), m_filed.end(), [&](const auto& f) { return f.first == filed.first; }))
                m_filed.push_back(filed);
    }
    auto it = m_entries.find(slopedLine.getIndex());
    if (it == m_entries.end()) it = m_entries.find(first);
    // Points into m_entries, so that container must not lose this element while slopeEntry is in
    // use. If slopedLine has no entry, the first line's entry serves instead.
    slopeEntry = it != m_entries.end() ? &it->second : nullptr;
}

void routingPipeSlopeUndoObject::takeEditedSlope(const pipeSlopeHelper_c& h) {
    // A second call replaces the earlier copy. Once this is set, removeSlopeEntries and the edit
    // branch of doUndo work on these roles instead of the step's own.
    m_edited = std::make_unique<roles_s>();
    roles_s& r = *m_edited;
    r.selectedFixedLine = h.selectedFixedLine;
    r.slopedLine = h.slopedLine;
    r.fixedStubLine = h.fixedStubLine;
    r.moveableStubLine = h.moveableStubLine;
    r.fixedRunLine = h.fixedRunLine;
    r.moveableRunLine = h.moveableRunLine;
    r.fixedPoint = h.fixedPoint;
    r.moveablePoint = h.moveablePoint;
    r.pivotPoint = h.pivotPoint;
    r.moveableSplitPoint = h.moveableSplitPoint;
    r.fixedEndFree = h.fixedEndFree;
    r.moveableEndFree = h.moveableEndFree;
    r.slopedLines = h.selectedLines;
    r.plane = h.plane;
    r.rise = h.rise;
    r.run = h.run;
}

routingPipeSlopeUndoObject::roles_s routingPipeSlopeUndoObject::ownRoles() const {
    roles_s r;
    copyRoleLines(r, *this);
    // The step holds no split points itself. Without a kept entry each falls back to the end point
    // on its side, as if no stub had been split off.
    r.pivotPoint = slopeEntry ? slopeEntry->pivotPoint : fixedPoint;
    r.moveableSplitPoint = slopeEntry ? slopeEntry->moveableSplitPoint : moveablePoint;
    r.fixedEndFree = fixedEndFree;
    r.moveableEndFree = moveableEndFree;
    r.slopedLines = slopedLines;
    if (slopeEntry) {
        r.plane = slopeEntry->plane;
        r.rise = slopeEntry->rise;
        r.run = slopeEntry->run;
    }
    return r;
}

std::vector<sgLineHandle> routingPipeSlopeUndoObject::runLines(const std::vector<sgLineHandle>& sloped) const {
    // In this host a run's other lines are filed under its sloped line's
    // entry: with them the run counts its lines as the slope did.
    std::vector<sgLineHandle> run = sloped;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    for (const auto& filed : m_filed)
        if (std::none_of(run.begin(), run.end(), [&](const sgLineHandle& l) { return l.getIndex() == filed.first; }))
            run.push_back(sgLineHandle(sk, filed.first));
    return run;
}

std::unique_ptr<pipeSlopeHelper_c> routingPipeSlopeUndoObject::recordOf(const roles_s& r) const {
    // The constructor gets an empty selection; the run's lines are assigned directly below,
    // because they come from the saved roles and not from what is selected now.
    suObList none;
    auto h = std::make_unique<pipeSlopeHelper_c>(
        getDocument(), route, r.selectedFixedLine, r.slopedLine, none, r.plane.get(), r.pivotPoint,
        r.moveableSplitPoint, r.fixedPoint, r.moveablePoint, r.fixedStubLine, r.moveableStubLine, r.fixedRunLine,
        r.moveableRunLine, r.rise, r.run, slopeEntry ? slopeEntry->slopeText : CString());
    h->fixedEndFree = r.fixedEndFree;
    h->moveableEndFree = r.moveableEndFree;
    h->selectedLines = runLines(r.slopedLines);
    return h;
}

void routingPipeSlopeUndoObject::restoreSlopeEntries() {
    moPipeSlopeMgr_c* store = route ? route->getPipeSlopeMgr() : nullptr;
    // An incomplete entry stops the whole restore, so the store is left as it is.
    if (!store || !slopeEntry || !slopeEntry->isComplete()) return;
    for (const sgLineHandle& l : slopedLines) {
        auto it = m_entries.find(l.getIndex());
        if (it == m_entries.end()) continue;
        const moPipeSlope_c& e = it->second;
        moPipeSlope_c* made =
            store->createEntryInMap(e.selectedFixedLine, e.slopedLine, e.plane, e.pivotPoint, e.moveableSplitPoint,
                                    e.fixedPoint, e.moveablePoint, e.fixedStubLine, e.moveableStubLine, e.fixedRunLine,
                                    e.moveableRunLine, e.rise, e.run, e.getSlopeValueString(), e.getXform());
        // The int member, the kept and transferred relations, the reference
        // lines and the fitting's looks come back with the roles.
        if (made) *made = e;
        for (const auto& [line, owner] : m_filed)
            if (owner == l.getIndex())
                store->modifyPipeSlopeDetails(e.slopedLine, sgLineHandle(e.slopedLine.getSketch(), line));
    }
}

void routingPipeSlopeUndoObject::removeSlopeEntriesOf(const roles_s& r) {
    moPipeSlopeMgr_c* store = route ? route->getPipeSlopeMgr() : nullptr;
    // The store is searched by sloped line, so roles whose handle is not a line remove nothing.
    if (!store || r.slopedLine.getType() != sgEntHandle::typeLine) return;
    std::vector<sgLineHandle> shared;
    store->getSlopedLineListHavingCommonFixedPoint(r.slopedLine, &shared);
    // Only the slopes this step made: another slope from the same fixed
    // point was there before and stays.
    for (const sgLineHandle& l : shared)
        if (std::any_of(r.slopedLines.begin(), r.slopedLines.end(),
                        [&](const sgLineHandle& s) { return s.getIndex() == l.getIndex(); }))
            store->removeEntryInMap(l);
}

void routingPipeSlopeUndoObject::moveMatesToSlopedLine(const roles_s& r) {
    // The slope's entry must be in the store and hold a sloped-line handle of this class;
    // otherwise no mate moves.
    moveSlopeMates(getDocument(), route, r.selectedFixedLine, r.slopedLine, 1,
                   RUNTIME_CLASS(rtmoCompSketchEntHandle_c));
}

void routingPipeSlopeUndoObject::restoreMatesToSelectedLine(const roles_s& r) {
    moveSlopeMates(getDocument(), route, r.selectedFixedLine, r.slopedLine, 0,
                   RUNTIME_CLASS(rtmoCompSketchEntHandle_c));
}

void routingPipeSlopeUndoObject::removeSlopeEntries() {
    // An edit leaves the edited slope in the store, so its roles take precedence over the step's
    // own.
    removeSlopeEntriesOf(m_edited ? *m_edited : ownRoles());
}

int routingPipeSlopeUndoObject::doUndo() {
    const CString& name = getName();
    // The kind of step is read from its name, ignoring case. A step with any other name returns 0
    // before anything is touched.
    const int add = name.CompareNoCase(ut_LoadString(kMsgAddSlope)) == 0;
    const int edit = name.CompareNoCase(ut_LoadString(kMsgEditSlope)) == 0;
    const int removal = name.CompareNoCase(ut_LoadString(kMsgRemoveSlope)) == 0;
    if (!add && !edit && !removal) return 0;
    int result = 0;
    if (!m_recorded || !route) {
        // Taken back before the slope recorded anything: the sketch alone.
        result = skUndoObject::undo();
    } else if (add) {
        // The slope is taken apart while its entry still exists: both restoreMatesToSelectedLine
        // and insertPermanentJunctionsOf look it up, so removeSlopeEntries comes after them. The
        // pipe and tube records go back once the sketch has been undone, and the fittings are
        // placed last.
        std::unique_ptr<pipeSlopeHelper_c> slope = recordOf(ownRoles());
        slope->moveOletFittings(0);
        slope->updateWeldGaps(0);
        restoreMatesToSelectedLine(ownRoles());
        slope->updateRoute();
        insertPermanentJunctionsOf(slopedLines);
        removeSlopeEntries();
        result = skUndoObject::undo();
        takeBackRouteRecordMoves(route, m_moves);
        updateFittings();
    } else if (edit) {
        // The slope the edit made goes, the sketch comes back, and the slope
        // it replaced is put back on it.
        const roles_s made = m_edited ? *m_edited : ownRoles();
        // Two helpers are needed: `edited` takes apart the slope the edit made, and `old` puts
        // back the one before it.
        std::unique_ptr<pipeSlopeHelper_c> edited = recordOf(made), old = recordOf(ownRoles());
        edited->moveOletFittings(0);
        edited->updateWeldGaps(0);
        restoreMatesToSelectedLine(made);
        edited->updateRoute();
        // Must follow restoreMatesToSelectedLine, which reads the entry removed here.
        removeSlopeEntriesOf(made);
        moveMatesToSlopedLine(ownRoles());
        old->updateRoute();
        result = skUndoObject::undo();
        takeBackRouteRecordMoves(route, m_moves);
        old->moveOletFittings(1);
        updateFittings();
        // The junctions below need this entry in the store; without it insertPermanentJunctionsOf
        // returns without inserting any.
        restoreSlopeEntries();
        old->updateWeldGaps(1);
        insertPermanentJunctionsOf(slopedLines);
    } else {
        // The removed slope has nothing to take apart, so the sketch comes back first and the
        // slope is then rebuilt on it.
        std::unique_ptr<pipeSlopeHelper_c> old = recordOf(ownRoles());
        result = skUndoObject::undo();
        takeBackRouteRecordMoves(route, m_moves);
        old->moveOletFittings(1);
        updateFittings();
        // Comes before the junctions and the mates, since both find the slope through its entry.
        restoreSlopeEntries();
        old->updateWeldGaps(1);
        insertPermanentJunctionsOf(slopedLines);
        moveMatesToSlopedLine(ownRoles());
        old->updateRoute();
    }
    uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
    // The selection is left alone while the slope command is running, and cleared otherwise if the
    // document is an assembly.
    if (!(running && running->IsKindOf(RUNTIME_CLASS(rtuiPipeSlopeCmd_c))))
        if (uiModelDoc_c* doc = getDocument(); doc && doc->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)))
            if (uiSelectionMan_c* sel = doc->getSelectionMan()) sel->clear(0, 0, 0, 0, 0, 0);
    // The result is that of the sketch undo alone; what updateFittings returns does not alter it.
    return result;
}
