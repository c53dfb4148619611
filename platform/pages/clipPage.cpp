// Stand-in of the page library's route-through-clip page (template 52284):
// it builds the route-through-clip command on the route being edited and
// drives it with the words of its scripted answer, in order, as a person
// does on the page: pick a wire and a clip's axis, set the two offsets,
// offset or coincident form, Tab, flip, pack, row, list the wires, OK.
#include "app/hostRouting.h"
#include "app/hostScriptSupport.h"
#include "autoroute/rtuiHandleClipCmd.h"
#include "log/hostLog.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "pagedata/dveRouteExtendClosure.h"
#include "pagedata/routePageIds.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteSegmentGraph.h"
#include "sketch/sgDimension.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "ui/dlgLoader.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelectedObj.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The action clipPage posts to its own page; onAction matches it to start runWords.
constexpr int kRunAnswer = 2001;

// Ten significant digits keep binary noise out of the log: 0.1 + 0.2 prints as 0.3.
std::string g(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

void say(const std::string& text) {
    hostLogLine("page " + std::to_string(kPageClip) + " " + text);
}

// Shared by the page's callbacks. cmd is a plain pointer that does not tell when its command has
// ended, so the callbacks reach the command through live().
struct clipPage_s {
    rtuiHandleClipCmd_c* cmd = nullptr;
    std::vector<CString> words;
    // Looks for cmd's address among the running commands without dereferencing it, and gives null
    // once the command is no longer running.
    rtuiHandleClipCmd_c* live() const {
        for (uiBaseCommand_c* c : uiCommandManager_c::get().runningCommands())
            if (c == cmd) return cmd;
        return nullptr;
    }
};

// The route line of a wire of the route's list: the first line it runs on.
sgLineHandle lineOfWire(rtuiHandleClipCmd_c* cmd, const CString& name) {
    moFabricatedRoute_c* route = cmd->getRouteModel();
    fromToWireList_t* wires = route ? route->getWireList() : nullptr;
    if (!wires) return sgLineHandle();
    for (int i = 0; i < wires->GetSize(); ++i) {
        const fromToData_c* w = wires->GetAt(i);
        // Names match in any case. The segment graph is built only after a match, and a matching
        // wire without a line lets the search go on to the next entry.
        if (!w || w->wireName.CompareNoCase(name) != 0) continue;
        const moRouteSegmentGraph_c graph = moRouteSegmentGraph_c::ofRoute(route);
        for (unsigned id : w->segments)
            if (const moRouteSegmentGraph_c::segment_s* seg = graph.find(id))
                for (const auto& e : seg->entities)
                    if (e.first == sgEntHandle::typeLine) return sgLineHandle(route->getRouteSketch(), e.second);
    }
    // An invalid handle stands for every miss: no route, no wire list, no such name, or a wire
    // whose segments hold no line.
    return sgLineHandle();
}

void showPosition(rtuiHandleClipCmd_c* cmd) {
    CString prompt;
    const int valid = cmd->getPositionPrompt(prompt);
    std::string text = "offset " + g(cmd->getOffsetValue()) + " position ";
    if (valid) {
        text += "valid";
    } else {
        // Reason 2 logs message number 52291 and any other reason 52289. The text after it is the
        // command's own prompt.
        const int id = cmd->getInvalidReason() == 2 ? 52291 : 52289;
        text += "refused " + std::to_string(id) + " " + toUtf8(prompt.str());
    }
    say(text);
}

// Each related wire where its line crosses the clip plane.
void listWires(rtuiHandleClipCmd_c* cmd) {
    suObList related;
    cmd->getRelatedRoutes(related);
    const mgPlane_c plane(cmd->getAxisPoint(), cmd->getAxisDirection());
    for (POSITION p = related.GetHeadPosition(); p;) {
        auto* l = static_cast<sgLineHandle*>(related.GetNext(p));
        if (!l || !l->isValid()) continue;
        const mgPoint_c s = l->getLineStartPoint();
        mgPoint_c at = s;
        // The view line starts at the line's start point and runs along end minus start. The
        // result already holds the start point, so it has a value even if the projection writes
        // nothing.
        plane.projectToPlaneOnViewLine(s, l->getLineEndPoint() - s, &at);
        say("wire " + toUtf8(l->getStringID().str()) + " diameter " + g(cmd->lineDiameter(l)) + " at " + g(at.x()) +
            " " + g(at.y()) + " " + g(at.z()));
    }
}

// The names of the related wires' offset dimensions.
void listDimensions(rtuiHandleClipCmd_c* cmd) {
    suObList related;
    cmd->getRelatedRoutes(related);
    for (POSITION p = related.GetHeadPosition(); p;) {
        auto* l = static_cast<sgLineHandle*>(related.GetNext(p));
        std::vector<int> dims;
        // The handle is checked before getSketch() is called on it. A line with several dimensions
        // gets one log line for each.
        if (!l || !l->isValid() || !l->getSketch()->getDisplayDims(*l, &dims)) continue;
        for (int d : dims)
            say("dimension " + toUtf8(l->getSketch()->getDisplayDim(d)->name) + " " +
                g(l->getSketch()->getDisplayDim(d)->value));
    }
}

// A value the person types into one of the page's boxes: whatever the box
// parses as a number goes to the command, which judges it (and refuses
// "nan" with its own message).
bool typedValue(const std::vector<CString>& w, size_t i, double* out) {
    if (i >= w.size()) return false;
    const std::string t = toUtf8(w[i].str());
    char* end = nullptr;
    *out = std::strtod(t.c_str(), &end);
    // The whole word must be a number: "0.01" passes, while "0.01m" stops at the m and fails. *out
    // is written even then, so callers must look at the result first.
    return end && *end == '\0' && !t.empty();
}

// A place the person picks in the view: a point of the model.
bool place(const std::vector<CString>& w, size_t i, mgPoint_c* out) {
    // Takes three words from i on as x, y and z. *out is written only when all three parse, so a
    // short or malformed list leaves the caller's point as it was.
    double xyz[3];
    for (size_t k = 0; k < 3; ++k)
        if (i + k >= w.size() || !scriptNumber(toUtf8(w[i + k].str()), &xyz[k])) return false;
    *out = mgPoint_c(xyz[0], xyz[1], xyz[2]);
    return true;
}

// Reads the words from left to right; a step with arguments moves i past them itself. An unknown
// word, or one whose arguments are missing, falls through to the last branch and ends the run.
// Only "ok" closes the page from here.
void runWords(uiDvePage_c& page, clipPage_s& state) {
    const std::vector<CString>& w = state.words;
    for (size_t i = 0; i < w.size(); ++i) {
        // Looked up again for every word, because the step before may have ended the command.
        rtuiHandleClipCmd_c* cmd = state.live();
        if (!cmd) return;
        const std::string word = toUtf8(w[i].str());
        double v = 0.0;
        if (word == "wire" && i + 1 < w.size()) {
            // Moves i onto the wire's name, so w[i] below is the name and no longer the step's
            // word.
            sgLineHandle line = lineOfWire(cmd, w[++i]);
            if (!line.isValid()) {
                say("has no wire " + toUtf8(w[i].str()));
                return;
            }
            say("wire " + toUtf8(w[i].str()) + " on " + toUtf8(line.getStringID().str()));
            // The wire placed before is one of the clip's wires from now on.
            if (cmd->getRouteLine()) delete cmd->addRouteLineToRelated();
            // addRouteLineToRelated takes no argument and works on the command's current line, so
            // it has to run before another line is set.
            cmd->setNewLine(line);
        } else if (word == "axis" && i + 2 < w.size()) {
            // The cast relies on clipPage, which installs the action handler only after checking
            // that the document is an assembly.
            uiModelDoc_c* doc = page.getDocument();
            auto* a = static_cast<uiAssemblyDoc_c*>(doc);
            moComponent_c* comp = a->findComponentByName(w[i + 1]);
            moCompRefAxis_c* axis = comp ? comp->getCompRefAxis(w[i + 2]) : nullptr;
            // From here i stands on the axis name, which the message below prints even when it is
            // the component that was not found.
            i += 2;
            if (!axis) {
                say("finds no axis " + toUtf8(w[i].str()));
                return;
            }
            // A clip axis that is already known is kept; the axis named here then serves only to
            // find a line on it.
            if (!cmd->isClipAxisKnown()) cmd->setClipAxisFromSelection(axis);
            delete cmd->findLineOnClipAxis(axis, 0.0);
            // Validated before showPosition, which reports the command's verdict on the position.
            cmd->validatePlacement();
            say("axis " + toUtf8(comp->name().str()) + " " + toUtf8(axis->getName().str()) + " profile sides " +
                std::to_string(cmd->getClipProfile().size()) + " candidates " +
                std::to_string(cmd->getCandidatePositions().size()));
            showPosition(cmd);
        } else if (word == "flex" && i + 5 < w.size()) {
            // The clip's axis and then the spline at the position are
            // picked, and the spline is routed flexibly through the clip.
            auto* a = static_cast<uiAssemblyDoc_c*>(page.getDocument());
            // The five arguments are the component, the axis and the position's x, y and z.
            moComponent_c* comp = a->findComponentByName(w[i + 1]);
            moCompRefAxis_c* axis = comp ? comp->getCompRefAxis(w[i + 2]) : nullptr;
            mgPoint_c at;
            if (!axis || !place(w, i + 3, &at)) {
                say("finds no axis or position for flex");
                return;
            }
            i += 5;
            moFabricatedRoute_c* route = cmd->getRouteModel();
            // Emptied first, so that picks from earlier steps do not mix with the axis and spline
            // that generateFlexRoute is to work on.
            a->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
            a->getSelectionMan()->submit(new uoSelectedObj_c(uoSelType_datumAxis, axis), 1, 0);
            std::string why;
            if (!route || !hostRouting_c::selectAt(a, route->getRouteSketch(), at, &why)) {
                say("flex picks nothing: " + why);
                return;
            }
            say("flexible route answered " + std::to_string(cmd->generateFlexRoute()));
            for (const auto& [point, at] : cmd->getRememberedLineEnds())
                say("wire point " + std::to_string(point) + " at " + g(at.x()) + " " + g(at.y()) + " " + g(at.z()));
        } else if (word == "offset" && typedValue(w, i + 1, &v)) {
            // A word that is not a number already failed the branch test, so "offset 5mm" ends the
            // run as an unknown word, while "offset nan" gets here and is left to the command.
            ++i;
            cmd->setOffsetValueGiven(1);
            say("first offset answered " + std::to_string(cmd->setDimensionValue(v)));
            showPosition(cmd);
        } else if (word == "state" && i + 1 < w.size()) {
            // What the person can see between two steps on the page: the
            // route sketch, what a save of route NAME would write, the undo
            // list and where the route line lies.
            auto* top = static_cast<uiAssemblyDoc_c*>(page.getDocument());
            moFabricatedRoute_c* route = cmd->getRouteModel();
            sgSketch* sk = route ? route->getRouteSketch() : nullptr;
            char hex[16];
            // A digest in eight hex digits lets two states of the sketch be compared by one short
            // log line. Without a sketch it prints 00000000.
            std::snprintf(hex, sizeof hex, "%08x",
                          sk ? hostRouting_c::digest(hostRouting_c::describeSketch(*sk, true)) : 0u);
            say(std::string("state sketch ") + hex);
            std::string why;
            if (!hostRouting_c::logRecords(top, w[++i], &why)) say("state records: " + why);
            say("state undo steps " + std::to_string(top->getUndoStack()->size()));
            if (const sgLineHandle* l = cmd->getRouteLine(); l && l->isValid()) {
                const mgPoint_c a = l->getLineStartPoint(), b = l->getLineEndPoint();
                say("state route line " + g(a.x()) + " " + g(a.y()) + " " + g(a.z()) + " to " + g(b.x()) + " " +
                    g(b.y()) + " " + g(b.z()));
            }
        } else if (word == "other" && typedValue(w, i + 1, &v)) {
            ++i;
            say("other offset answered " + std::to_string(cmd->setOtherDimensionValue(v)));
        } else if (word == "coincident") {
            cmd->setUseOffset(0);
            cmd->convertToCoincidentConstraints();
            say("coincident form");
        } else if (word == "offset-form") {
            cmd->convertToOffsetConstraints();
            say("offset form");
        } else if (word == "tab") {
            cmd->onKeyDown(9, 1, 0);
            // Candidates count from 1, so k stays 0 when none lies at the route line's start. A
            // candidate's place is where its transform puts the origin, and the first match wins:
            // if the second of three matches, the log says "candidate 2 of 3".
            size_t k = 0, n = 0;
            const mgPoint_c at = cmd->getRouteLine() ? cmd->getRouteLine()->getLineStartPoint() : mgPoint_c();
            for (const mgXform_c& c : cmd->getCandidatePositions()) {
                ++n;
                if (!k && c.transform(mgPoint_c()).isSame(at)) k = n;
            }
            say("tab to candidate " + std::to_string(k) + " of " + std::to_string(n));
        } else if (word == "flip") {
            cmd->flipRouteLine();
            say("route line flipped");
        } else if (word == "pack" || word == "pack-sorted") {
            cmd->doPackagingofAllWiresRunningThrough(word == "pack-sorted" ? 1 : 0);
            say(word == "pack" ? "wires packed" : "wires packed sorted");
        } else if (word == "row") {
            cmd->lineUpRelatedLines();
            say("wires lined up");
        } else if (word == "wires") {
            // The wire placed last is still the current line; it joins the related wires here so
            // that the listing can include it.
            if (cmd->getRouteLine()) delete cmd->addRouteLineToRelated();
            listWires(cmd);
        } else if (word == "ok") {
            // No further "wire" step will add the last line to the related wires, so it is added
            // here, before onOk runs.
            if (cmd->getRouteLine()) delete cmd->addRouteLineToRelated();
            cmd->onOk();
            cmd->processCoincidentConstraintOnOk();
            // Renaming comes before the listing, so the log shows the names the dimensions end up
            // with.
            cmd->renameOffsetDimensions(0);
            listDimensions(cmd);
            // Closing comes last because onClose ends the command with done(), after which cmd
            // must not be used. Words after "ok" are not read.
            page.close(PAGE_IDOK);
            return;
        } else {
            say("does not know " + word);
            return;
        }
    }
}

}  // namespace

// Starts the command on the active route, installs the callbacks and then takes one answer. The
// closure is only logged and may be null.
void clipPage(uiDvePage_c& page) {
    if (auto* c = static_cast<dveRouteExtendClosure_c*>(page.getClosure()))
        say("route extend mode " + std::to_string(c->m_mode) + " auto route " + std::to_string(c->m_autoRoute) +
            " keep segment " + std::to_string(c->m_keepSegment));
    uiModelDoc_c* doc = page.getDocument();
    // The document's kind is checked before the cast. A null document or one of another kind gives
    // null here and ends in the branch without a route.
    auto* asmDoc = doc && modelDocState_c::isAssemblyDoc(doc) ? static_cast<uiAssemblyDoc_c*>(doc) : nullptr;
    uiAssemblyDoc_c* route = asmDoc ? asmDoc->getActiveRoute() : nullptr;
    if (!route || !route->IsKindOf(RUNTIME_CLASS(uiRouteFab_c))) {
        say("has no route to work on");
        // A pick names steps that need a route, so it cancels the page just as having no answer
        // does; an answer of another kind is posted to the page.
        pageAnswer_s a;
        if (pageRegistry_c::get().takeAnswer(kPageClip, &a) && a.kind != pageAnswer_s::pick)
            pageRegistry_c::postAnswer(page, a);
        else page.close(PAGE_IDCANCEL);
        return;
    }
    auto state = std::make_shared<clipPage_s>();
    state->cmd = new rtuiHandleClipCmd_c(asmDoc, route, &page, nullptr);
    state->cmd->setExternallyDriven(1);
    // If the command does not start, the page is left with no callbacks set and no answer taken.
    if (!state->cmd->run()) return;
    // Each callback holds its own shared pointer, which keeps the state alive after clipPage
    // returns.
    page.onComponentMoved = [state](uiDvePage_c&) {
        if (rtuiHandleClipCmd_c* cmd = state->live()) showPosition(cmd);
    };
    page.onAction = [state](uiDvePage_c& p, int action) {
        if (action == kRunAnswer) runWords(p, *state);
    };
    page.onClose = [state](uiDvePage_c&, int result) {
        // A command that has already ended needs nothing more. Otherwise OK finishes it, and any
        // other result counts as Escape.
        rtuiHandleClipCmd_c* cmd = state->live();
        if (!cmd) return;
        if (result == PAGE_IDOK) cmd->done();
        else cmd->onEscape();
    };
    pageAnswer_s a;
    if (!pageRegistry_c::get().takeAnswer(kPageClip, &a)) {
        // With no answer waiting the page closes with OK, so onClose finishes the command with
        // done().
        page.close(PAGE_IDOK);
        return;
    }
    if (a.kind == pageAnswer_s::pick) {
        // The words must be stored before the action is posted, since onAction reads them from the
        // state. Posting instead of calling runWords lets clipPage return first; the steps then
        // run when the message is handled.
        state->words = a.names;
        PostMessageW(&page, WM_PAGE_ACTION, kRunAnswer, 0);
        return;
    }
    pageRegistry_c::postAnswer(page, a);
}
