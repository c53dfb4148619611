/*
 * Adds, edits and removes the slope of a run of route lines. Adding or editing takes a list of
 * sketch lines, a reference plane, a fixed point and a slope text. validateInput turns away
 * unusable input, usually with an error number that setPipeSlopeError maps to a message, and
 * rewrites the text in its normal form. The run's two ends are then found from the list, the text
 * is read into rise and run, and a pipeSlopeHelper_c record changes the sketch. Editing takes the
 * old slope away and applies a new one under one undo step, which is popped again on failure.
 */
#include "fabrication/rtuiPipeSlopeCmd.h"
#include "afx/suObList.h"
#include "fabrication/pipeSlopeHelper.h"
#include "fabrication/pipeSlopeIds.h"
#include "fabrication/pipeSlopeInput.h"
#include "fabrication/routingPipeSlopeUndoObject.h"
#include "log/hostLog.h"
#include "model/moModel.h"
#include "model/moPlaneRef.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeFileHelpers.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSlopeMgr.h"
#include "sketch/sgLineHandle.h"
#include "sketch/utStatus.h"
#include "ui/CMainFrame.h"
#include "ui/CQuickTipsHelper.h"
#include "ui/uiBaseView.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelectedObj.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <unordered_set>
#include <vector>

IMPLEMENT_DYNAMIC(rtuiPipeSlopeCmd_c, uiCommand_c)

using namespace pipeSlopeIds;

namespace {
// The unit words a slope text may carry besides the value pair's own.
const wchar_t* const kUnitNames[] = {L"MM", L"CM", L"M", L"KM", L"IN", L"\"", L"FT", L"'"};

// The whole word has to match, in upper or lower case. An empty unit is no unit name.
int isUnitName(const CString& unit) {
    for (const wchar_t* n : kUnitNames)
        if (unit.CompareNoCase(n) == 0) return 1;
    return 0;
}

// Two separate handles name the same entity when sketch, index and type all agree.
int sameEntity(const sgEntHandle& a, const sgEntHandle& b) {
    return a.getSketch() == b.getSketch() && a.getIndex() == b.getIndex() && a.getType() == b.getType() ? 1 : 0;
}

// Gives null for a null entry or an object of another class, so the list walks below can skip or
// refuse it.
sgLineHandle* asLine(CObject* o) {
    return o && o->IsKindOf(RUNTIME_CLASS(sgLineHandle)) ? static_cast<sgLineHandle*>(o) : nullptr;
}

// The entities using the point that are lines, in the order the sketch lists them.
std::vector<sgLineHandle> linesUsing(const sgPointHandle& p) {
    std::vector<sgLineHandle> out;
    suDynamicArray<sgEntHandle> ents;
    if (!p.isValid()) return out;
    p.getEntitiesUsingPoint(-1, 1, nullptr, &ents);
    for (const sgEntHandle& e : ents)
        if (e.getType() == sgEntHandle::typeLine) out.push_back(sgLineHandle(e));
    return out;
}

// The format must take exactly two doubles; any other conversion in it would make the call
// undefined.
CString formatted(const CString& format, double a, double b) {
    CString s;
    s.Format(format.GetString(), a, b);
    return s;
}

// Leading characters of s that occur in set go.
CString trimLeftSet(const CString& s, const CString& set) {
    int i = 0;
    while (i < s.GetLength() && set.Find(s.GetAt(i)) != -1) ++i;
    return s.Mid(i);
}
}  // namespace

// The route is set just for an assembly document whose active route is a uiRouteFab_c. editSlope
// and removeSlope do nothing without it.
rtuiPipeSlopeCmd_c::rtuiPipeSlopeCmd_c(uiModelDoc_c* document) : uiCommand_c(document, nullptr, 0) {
    if (!document || !document->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))) return;
    uiRouteAppCtrl_c* app = static_cast<uiAssemblyDoc_c*>(document)->getActiveRouteApp();
    uiAssemblyDoc_c* r = app ? app->getActiveRoute() : nullptr;
    // Without a route application the document's own active route serves.
    if (!r) r = static_cast<uiAssemblyDoc_c*>(document)->getActiveRoute();
    if (r && r->IsKindOf(RUNTIME_CLASS(uiRouteFab_c))) m_route = static_cast<uiRouteFab_c*>(r)->getMoFabricatedRoute();
}

rtuiPipeSlopeCmd_c::~rtuiPipeSlopeCmd_c() = default;

void rtuiPipeSlopeCmd_c::collectEndPoints(suObList& lines, suDynamicArray<sgPointHandle>& out) {
    // Order of first appearance; a set keeps long runs linear.
    std::unordered_set<int> seen;
    // Points already in the output count as seen, so a further call appends to it without
    // duplicates.
    for (const sgPointHandle& q : out) seen.insert(q.getIndex());
    auto add = [&](const sgPointHandle& p) {
        if (seen.insert(p.getIndex()).second) out.add(p);
    };
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        sgLineHandle* l = asLine(lines.GetNext(pos));
        if (!l || !l->isValid()) continue;
        add(l->getStartPointHandle());
        add(l->getEndPointHandle());
    }
}

// A chain of n lines has n + 1 distinct end points, because neighbours share one. Three lines end
// to end give 4 points; closed into a loop they give 3, and in two separate pieces 5. An empty
// list gives 0 points where 1 is expected and fails.
int rtuiPipeSlopeCmd_c::isOpenChain(suObList& lines) {
    suDynamicArray<sgPointHandle> pts;
    collectEndPoints(lines, pts);
    return pts.count() == static_cast<int>(lines.GetCount()) + 1 ? 1 : 0;
}

// Each line is compared with the first one, not with its neighbour, so small deviations cannot add
// up along the run. An entry that is no line fails the test, while an empty list passes it.
int rtuiPipeSlopeCmd_c::areLinesParallel(suObList& lines) {
    mgVector_c ref = mgVector_c(mgUnitVector_c());
    if (!lines.IsEmpty())
        if (sgLineHandle* first = asLine(lines.GetHead()))
            ref = mgVector_c(mgUnitVector_c(first->getEndPoint() - first->getStartPoint()));
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        sgLineHandle* l = asLine(lines.GetNext(pos));
        if (!l) return 0;
        const mgVector_c d(mgUnitVector_c(l->getEndPoint() - l->getStartPoint()));
        if (!d.isAlmostParallelTo(ref)) return 0;
    }
    return 1;
}

int rtuiPipeSlopeCmd_c::isLineInList(sgLineHandle const& line, suObList& lines) {
    for (POSITION pos = lines.GetHeadPosition(); pos;)
        if (sgLineHandle* l = asLine(lines.GetNext(pos)))
            if (l->getIndex() == line.getIndex()) return 1;
    return 0;
}

// Finds the listed line that uses the point. The output stays untouched when there is none, so
// callers pass a fresh handle and test isValid. If several listed lines use the point, the last in
// the list wins; validateInput has ruled that out for the fixed point.
void rtuiPipeSlopeCmd_c::getFixedLineHandle(suObList& lines, sgPointHandle& point, sgLineHandle& line) {
    const std::vector<sgLineHandle> using_ = linesUsing(point);
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        sgLineHandle* l = asLine(lines.GetNext(pos));
        if (!l) continue;
        for (const sgLineHandle& u : using_)
            if (u.getIndex() == l->getIndex()) line = u;
    }
}

void rtuiPipeSlopeCmd_c::getMoveableLineHandle(suObList& lines, sgPointHandle& point, sgLineHandle& line) {
    getFixedLineHandle(lines, point, line);
}

// The moveable point is the run's other free end: a point that exactly one listed line uses. For
// lines A-B, B-C and C-D with A fixed, B and C are each used twice, so D is taken. With no such
// point the output stays as it was.
void rtuiPipeSlopeCmd_c::getMoveablePointHandle(suObList& lines, sgPointHandle& fixedPoint,
                                                sgPointHandle& moveablePoint) {
    suDynamicArray<sgPointHandle> pts;
    collectEndPoints(lines, pts);
    std::unordered_set<int> listed;
    for (POSITION pos = lines.GetHeadPosition(); pos;)
        if (sgLineHandle* l = asLine(lines.GetNext(pos))) listed.insert(l->getIndex());
    for (const sgPointHandle& p : pts) {
        if (sameEntity(p, fixedPoint)) continue;
        int count = 0;
        // Lines outside the list may meet the same point, such as a branch at the end of the run;
        // they must not count, or the end would look like a joint.
        for (const sgLineHandle& u : linesUsing(p))
            if (listed.count(u.getIndex()) && ++count == 2) break;
        if (count == 1) {
            moveablePoint = p;
            return;
        }
    }
}

// The tests build on each other: the chain and parallel tests need lines, and the direction test
// needs a fixed point at an end of the run. The comma form sets the error number and returns 0 in
// one statement.
int rtuiPipeSlopeCmd_c::validateInput(suObList& lines, moPlaneRef_w* plane, sgPointHandle& fixedPoint,
                                      CString& slopeText, unsigned int& error) {
    if (lines.IsEmpty()) return error = 1, 0;
    if (!isOpenChain(lines)) return error = 2, 0;
    if (!areLinesParallel(lines)) return error = 3, 0;
    if (!plane) return error = 4, 0;
    if (!fixedPoint.isValid()) return error = 5, 0;
    // A fixed point shared by two listed lines lies inside the run and is refused, since the run
    // has to turn about one of its ends.
    int pairings = 0;
    for (const sgLineHandle& u : linesUsing(fixedPoint))
        if (isLineInList(u, lines)) ++pairings;
    if (pairings >= 2) return error = 5, 0;
    sgLineHandle fixedLine;
    getFixedLineHandle(lines, fixedPoint, fixedLine);
    if (!fixedLine.isValid()) return 0;
    const int atStart = sameEntity(fixedLine.getStartPointHandle(), fixedPoint);
    if (!atStart && !sameEntity(fixedLine.getEndPointHandle(), fixedPoint)) return error = 5, 0;
    const mgVector_c dir(fixedLine.getDirectionAtEnd(atStart ? 0 : 1));
    if (mgVector_c(plane->getNormal()).isAlmostParallelTo(dir)) return error = 6, 0;
    CString riseText, runText;
    double rise = 0.0, run = 0.0;
    // This reading also rewrites the caller's slopeText, even when the steepness test below then
    // refuses the slope.
    formatString(slopeText, riseText, runText, rise, run);
    const int readable = parseString(riseText, runText, rise, run, slopeText);
    // A NaN does not compare as different from 0 and counts as 0.
    if (!readable || !(rise != 0.0) || !(run != 0.0) || !std::isfinite(rise) || !std::isfinite(run))
        return error = 7, 0;
    // Both numbers are finite and not 0 by now, so the division is defined. 1:1 gives 1 and
    // passes; 2:1 gives 2 and is refused.
    if (rise / run > 1.0) return error = 8, 0;
    return 1;
}

// Splits the text at its first colon and reads a number from the front of each half: "1:50" gives
// rise 1 and run 50. Without a colon the whole text goes to the run and the rise text stays empty,
// which marks a ratio. The text is taken by value, so turning it to upper case leaves the caller's
// string alone.
void rtuiPipeSlopeCmd_c::formatString(CString text, CString& riseText, CString& runText, double& rise, double& run) {
    text.MakeUpper();
    const int colon = text.Find(L':');
    riseText = colon > 0 ? text.Left(colon) : CString();
    runText = colon >= 0 ? text.Mid(colon + 1) : text;
    rise = std::wcstod(riseText.GetString(), nullptr);
    wchar_t* end = nullptr;
    run = std::wcstod(runText.GetString(), &end);
    CString unit(end ? end : L"");
    unit.Trim();
    // What follows the run's number must occur in the value pair's wording or be a known unit.
    // Otherwise the function stops before the ratio step, so a lone number with an unknown word
    // keeps a rise of 0 and validateInput refuses it.
    if (!unit.IsEmpty()) {
        CString pattern = formatValuePair();
        pattern.MakeUpper();
        if (pattern.Find(unit.GetString()) == -1 && !isUnitName(unit)) return;
    }
    // The ratio forms: a rise of 1 over 1/x. A ratio of 0 has no run: the
    // text stays unread (rise 0) rather than becoming an infinite run.
    if (rise == 0.0 && riseText.IsEmpty() && run != 0.0 && std::isfinite(1.0 / run)) {
        // A ratio of 0.02 becomes a rise of 1 over a run of 50. The pair is written out as text
        // and read again, so riseText and runText get their units too and parseString sees the
        // same form as for a typed pair.
        const CString rebuilt = formatted(formatValuePair(), 1.0, 1.0 / run);
        formatString(rebuilt, riseText, runText, rise, run);
    }
}

// Checks the units of both halves and writes slopeText in its normal form. It expects the texts
// and numbers formatString produced. Returns 0 for units it does not accept, or when the document
// has no model to take the length unit from.
int rtuiPipeSlopeCmd_c::parseString(CString& riseText, CString& runText, double& rise, double& run,
                                    CString& slopeText) {
    uiModelDoc_c* doc = getDocument();
    moModel_c* model = doc ? doc->getEditTargetModel() : nullptr;
    if (!model) return 0;
    const moLengthUnit_c units = model->getDefaultLengthUnit();
    // Strips the number off the front to leave the unit. For "50 MM" the value prints as
    // "50.000000", so leading characters out of 5, 0 and the point go, and "mm" remains after
    // trimming.
    auto unitOf = [](const CString& text, double value) {
        CString u = text;
        u.Trim();
        wchar_t number[64];
        std::swprintf(number, 64, L"%lf", value);
        u = trimLeftSet(u, CString(number));
        u.Trim();
        u.MakeLower();
        return u;
    };
    const CString riseUnit = unitOf(riseText, rise), runUnit = unitOf(runText, run);
    CString pattern = formatValuePair();
    pattern.MakeLower();
    // The numbers are shown with the model's decimals: "%.<d>lf ".
    int decimals = units.decimals();
    if (decimals > 16) decimals = 16;
    if (decimals < 0) decimals = 0;
    CString numberFormat;
    // The doubled percent sign survives this first formatting: 3 decimals give "%.3lf ", which is
    // itself the format for the numbers.
    numberFormat.Format(L"%%.%dlf ", decimals);
    const int riseInPattern = !riseUnit.IsEmpty() && pattern.Find(riseUnit.GetString()) != -1;
    const int runInPattern = !runUnit.IsEmpty() && pattern.Find(runUnit.GetString()) != -1;
    // Plain numbers and the value pair's own words need no conversion, so rise and run stay as
    // read. The run may go without a unit when the rise has one.
    if ((riseUnit.IsEmpty() && runUnit.IsEmpty()) || (riseInPattern && (runInPattern || runUnit.IsEmpty()))) {
        CString f = formatValuePair();
        // The search text includes the trailing space, as numberFormat does, so the spacing before
        // the words is kept.
        f.Replace(L"%0.2lf ", numberFormat.GetString());
        slopeText = formatted(f, rise, run);
        return 1;
    }
    // Both units are now known words from kUnitNames, so neither can bring a percent sign into the
    // format built from them.
    if (isUnitName(riseUnit) && isUnitName(runUnit)) {
        CString f = numberFormat + riseUnit + L" : " + numberFormat + runUnit;
        // The text shows the numbers as typed, so it has to be built before rise and run are
        // replaced by the parsed lengths below.
        slopeText = formatted(f, rise, run);
        double r = 0.0, n = 0.0;
        CString rt = riseText, nt = runText;
        rt.Trim();
        nt.Trim();
        // With mixed units the typed numbers do not give the slope: in "10 mm : 1 m" they would
        // give 10. Both halves are read again with their units, and rise and run change only when
        // both succeed.
        if (!units.parseWithUnit(rt, &r) || !units.parseWithUnit(nt, &n)) return 0;
        rise = r;
        run = n;
        return 1;
    }
    // These two literal words are accepted even when the value pair's wording lacks them; text and
    // numbers then stay as they are.
    if (riseUnit.CompareNoCase(L"UNIT") == 0 && runUnit.CompareNoCase(L"UNITS") == 0) return 1;
    return 0;
}

// The error number is the index into the table, so its order must follow the numbers set in this
// class: 8 picks kMsgTooSteep, 13 the last entry. Code 0 and numbers past the end give the general
// failure message.
void rtuiPipeSlopeCmd_c::setPipeSlopeError(unsigned int code, utStatus_c* status) {
    if (!status) return;
    static const int kMessages[] = {kMsgSlopeFailed, kMsgNoLines,          kMsgNotOneChain,     kMsgNotParallel,
                                    kMsgNoPlane,     kMsgBadFixedPoint,    kMsgNormalAlongLine, kMsgBadSlopeText,
                                    kMsgTooSteep,    kMsgSplitFailed,      kMsgApplyFailed,     kMsgEditFailed,
                                    kMsgEndsAtBend,  kMsgMoveableRouteTied};
    status->resetError(0);
    status->setMsg(code < sizeof kMessages / sizeof kMessages[0] ? kMessages[code] : kMsgSlopeFailed);
}

// Runs after a failed change as well as a good one, since a rollback also leaves the view out of
// step with the model.
void rtuiPipeSlopeCmd_c::refreshDisplay() {
    uiModelDoc_c* doc = getDocument();
    if (!doc) return;
    if (CMainFrame* frame = ui_GetMainFrame()) frame->updateStatusBar(doc->GetTitle());
    // The model as the slope left it is drawn again in the document's view.
    if (doc->hasActiveBrepView() && doc->getModel()) {
        uiDocDrawMan_c::of(doc)->updateGraphicsModel(doc->getModel());
        doc->activeBrepView()->refreshGraphics();
    }
    if (CQuickTipsHelper* tips = CQuickTipsHelper::get()) tips->hideQuickTip(1);
}

int rtuiPipeSlopeCmd_c::addSlope(suObList& lines, moPlaneRef_w* plane, sgPointHandle& fixedPoint, CString& slopeText,
                                 int flip, unsigned int& error) {
    uiModelDoc_c* doc = getDocument();
    if (!doc) return 0;
    if (!validateInput(lines, plane, fixedPoint, slopeText, error)) return 0;
    sgLineHandle fixedLine, moveableLine;
    sgPointHandle moveablePoint;
    getFixedLineHandle(lines, fixedPoint, fixedLine);
    getMoveablePointHandle(lines, fixedPoint, moveablePoint);
    getMoveableLineHandle(lines, moveablePoint, moveableLine);
    CString riseText, runText;
    double rise = 0.0, run = 0.0;
    // Reads the text as validateInput rewrote it, already rounded to the model's decimals, so the
    // slope applied matches the text stored with it.
    formatString(slopeText, riseText, runText, rise, run);
    parseString(riseText, runText, rise, run, slopeText);
    // The sign carries the direction. It is turned after validation, so the steepness test has
    // seen the slope as typed.
    if (flip == 1) rise = -rise;
    // Nothing is split yet, so the roles coincide: the stub and the run at each end are the same
    // line, and the split points are the end points themselves. The argument order is the one
    // editSlope uses for a stored slope's roles.
    pipeSlopeHelper_c record(doc, m_route, fixedLine, fixedLine, lines, plane, fixedPoint, moveablePoint, fixedPoint,
                             moveablePoint, fixedLine, moveableLine, fixedLine, moveableLine, rise, run, slopeText);
    // These tests come before apply, and each has its own error number so the user learns which
    // condition stopped the slope.
    if (record.endsAtBend()) return error = 12, 0;
    if (record.moveableRouteTied()) return error = 13, 0;
    if (!record.trySplitEnds()) return error = 9, 0;
    if (m_failApplySplit) record.failMoveableSplitForTest();
    const int done = record.apply(1);
    if (!done) error = 10;
    refreshDisplay();
    return done;
}

int rtuiPipeSlopeCmd_c::editSlope(suObList& lines, moPlaneRef_w* plane, sgPointHandle& fixedPoint, CString& slopeText,
                                  int flip, unsigned int& error) {
    uiModelDoc_c* doc = getDocument();
    if (!doc || !doc->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)) || !doc->getSelectionMan() || !m_route) return 0;
    moPipeSlopeMgr_c* slopes = m_route->getPipeSlopeMgr();
    if (!slopes) return 0;
    if (lines.IsEmpty()) return error = 1, 0;
    moPipeSlope_c* entry = nullptr;
    for (POSITION pos = lines.GetHeadPosition(); pos && !entry;)
        if (sgLineHandle* l = asLine(lines.GetNext(pos)); l && slopes->hasSlope(l))
            if (!(entry = slopes->getPipeSlopeDetails(l, 0))) return 0;
    if (!entry || !entry->isComplete()) return 0;
    // A copy, because the stored entry is not to be relied on once the removal below has run.
    // Everything after that reads the old roles from here.
    const moPipeSlope_c old = *entry;
    std::vector<sgLineHandle> shared;
    slopes->getSlopedLineListHavingCommonFixedPoint(old.slopedLine, &shared);

    // The step keeps the slope as it is, with every slope from its fixed
    // point, before the old slope goes.
    auto* undo = new routingPipeSlopeUndoObject(doc, m_route, ut_LoadString(kMsgEditSlope));
    // The step has to be filled while the old slope still stands; after the removal there would be
    // no entries left to copy.
    undo->takeRoles(old);
    undo->setSlopedLines(shared);
    undo->keepEntries(*slopes, shared);
    // The local pointer stays in use after the push, to add what the removal moved and the new
    // slope. It must not be touched once rollBack has popped the step.
    doc->getUndoStack()->push(undo);
    // Popping the step replays it: the document is back where it started.
    auto rollBack = [&]() { doc->getUndoStack()->pop(); };

    // The old slope goes first, without an undo step of its own.
    {
        suObList sharedList;
        // The list holds plain pointers, so these handles must live until the removal is done.
        std::vector<std::unique_ptr<sgLineHandle>> keep;
        for (const sgLineHandle& l : shared) {
            keep.push_back(std::make_unique<sgLineHandle>(l));
            sharedList.AddTail(keep.back().get());
        }
        pipeSlopeHelper_c removal(doc, m_route, old.selectedFixedLine, old.slopedLine, sharedList, old.plane.get(),
                                  old.pivotPoint, old.moveableSplitPoint, old.fixedPoint, old.moveablePoint,
                                  old.fixedStubLine, old.moveableStubLine, old.fixedRunLine, old.moveableRunLine,
                                  old.rise, old.run, slopeText);
        removal.setSlopeEntry(entry);
        // The inverse of the stored rotation turns the sloped lines back to where they were.
        removal.setRotation(old.rotation.inverse());
        removal.remove(0);
        // The edit's undo takes back what the removal moved.
        undo->keepRecordMoves(removal.recordMoves);
    }

    // The pieces of the old slope name the line they were split from.
    const int single = old.fixedRunLine.getIndex() == old.moveableRunLine.getIndex();
    // Tells by index whether a selected line is one of the old slope's four stub and run pieces,
    // which need translating to the lines that remain after the removal.
    auto piece = [&](const sgLineHandle& l) {
        return l.getIndex() == old.fixedRunLine.getIndex() || l.getIndex() == old.moveableRunLine.getIndex() ||
               l.getIndex() == old.fixedStubLine.getIndex() || l.getIndex() == old.moveableStubLine.getIndex();
    };
    std::vector<std::unique_ptr<sgLineHandle>> owned;
    suObList newLines;
    // Two selected pieces can lead to the same line, which must be listed once: a single line
    // listed twice has 2 end points where isOpenChain would expect 3, and the edit would fail with
    // error 2.
    auto addLine = [&](const sgLineHandle& l) {
        for (auto& o : owned)
            if (o->getIndex() == l.getIndex()) return;
        owned.push_back(std::make_unique<sgLineHandle>(l));
        newLines.AddTail(owned.back().get());
    };
    // The new slope's lines are the ones selected now that the old slope is
    // gone, not the list the slope was found by.
    const pipeSlopeInput_s selected(doc->getSelectionMan());
    for (const auto& l : selected.owned) {
        if (!piece(*l)) {
            if (l->isValid()) addLine(*l);
            continue;
        }
        // The old run was one line, so whichever of its pieces was selected stands for the line
        // originally picked.
        if (single) {
            addLine(old.selectedFixedLine);
        } else if (l->getIndex() == old.fixedRunLine.getIndex()) {
            // The run line is preferred; the stub takes its place when the removal left the run
            // handle invalid.
            addLine(old.fixedRunLine.isValid() ? old.fixedRunLine : old.fixedStubLine);
        } else if (l->getIndex() == old.moveableRunLine.getIndex()) {
            addLine(old.moveableRunLine.isValid() ? old.moveableRunLine : old.moveableStubLine);
        }
        // A selected stub of a run of several lines is dropped.
    }
    // The chosen point may be one of the old slope's split points. Either point at the fixed end
    // becomes the old fixed point, and either at the moveable end the old moveable point. Any
    // other point is used as given.
    sgPointHandle fixed = fixedPoint;
    if (fixedPoint.getIndex() == old.pivotPoint.getIndex() || fixedPoint.getIndex() == old.fixedPoint.getIndex())
        fixed = old.fixedPoint;
    else if (fixedPoint.getIndex() == old.moveableSplitPoint.getIndex() ||
             fixedPoint.getIndex() == old.moveablePoint.getIndex())
        fixed = old.moveablePoint;
    if (!fixed.isValid() || !validateInput(newLines, plane, fixed, slopeText, error)) {
        rollBack();
        refreshDisplay();
        return 0;
    }
    sgLineHandle fixedLine, moveableLine;
    sgPointHandle moveablePoint;
    getFixedLineHandle(lines, fixed, fixedLine);
    if (!fixedLine.isValid()) fixedLine = old.selectedFixedLine;
    getMoveablePointHandle(newLines, fixed, moveablePoint);
    getMoveableLineHandle(newLines, moveablePoint, moveableLine);
    CString riseText, runText;
    double rise = 0.0, run = 0.0;
    formatString(slopeText, riseText, runText, rise, run);
    parseString(riseText, runText, rise, run, slopeText);
    if (flip == 1) rise = -rise;
    int done = 0;
    // If any of the three is missing, no record is built and done stays 0, so the edit ends in the
    // rollback below with error 11.
    if (fixedLine.isValid() && moveablePoint.isValid() && moveableLine.isValid()) {
        pipeSlopeHelper_c record(doc, m_route, fixedLine, fixedLine, newLines, plane, fixed, moveablePoint, fixed,
                                 moveablePoint, fixedLine, moveableLine, fixedLine, moveableLine, rise, run, slopeText);
        if (m_failApplySplit) record.failMoveableSplitForTest();
        done = record.apply(0);
        // Handed over only on success, so that undoing the edit takes the new slope away before
        // the old one returns.
        if (done) undo->takeEditedSlope(record);
    }
    if (!done) {
        error = 11;
        rollBack();
    }
    refreshDisplay();
    return done;
}

// The first line alone decides which slope goes; the list is passed on whole to the record.
// Without a complete entry for that line nothing changes, and no error is reported.
void rtuiPipeSlopeCmd_c::removeSlope(suObList& lines) {
    uiModelDoc_c* doc = getDocument();
    if (!doc || !m_route || lines.IsEmpty()) return;
    sgLineHandle* first = asLine(lines.GetHead());
    moPipeSlopeMgr_c* slopes = m_route->getPipeSlopeMgr();
    moPipeSlope_c* entry = first && slopes ? slopes->getPipeSlopeDetails(first, 0) : nullptr;
    if (!entry || !entry->isComplete()) return;
    const moPipeSlope_c& e = *entry;
    pipeSlopeHelper_c record(doc, m_route, e.selectedFixedLine, e.slopedLine, lines, e.plane.get(), e.pivotPoint,
                             e.moveableSplitPoint, e.fixedPoint, e.moveablePoint, e.fixedStubLine, e.moveableStubLine,
                             e.fixedRunLine, e.moveableRunLine, e.rise, e.run, e.getSlopeValueString());
    // The entry and the inverse rotation have to be set before remove, which works from both.
    record.setSlopeEntry(entry);
    mgXform_c x;
    pipeSlopeHelper_c::getPipeSlopeXform(entry, x);
    record.setRotation(x.inverse());
    // The argument is 1 here, unlike in editSlope, because no undo step has been pushed for this
    // removal yet.
    record.remove(1);
    refreshDisplay();
}
