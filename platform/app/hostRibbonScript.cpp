/*
 * Parses and runs the script lines for ribbon cables, their manipulators, the form board and its
 * popup. parseHostRibbonLine takes a line, has its words checked and keeps the raw text in the
 * step; runHostRibbonStep splits that text again and hands it to one function for the verb. Those
 * functions index words and ignore the number parsers' answers, so a step whose parse set an error
 * must not be run. The form-board session lives between steps: formboard-page opens and closes it,
 * and select-flat works on its flattened route.
 */
#include "app/hostRibbonScript.h"
#include "afx/CString.h"
#include "app/CAmApp.h"
#include "app/QmlConduvia.h"
#include "app/QmlSession.h"
#include "app/appRouteDocCreator.h"
#include "app/hostScriptSupport.h"
#include "app/hostVerbUndo.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/CableDataListStream.h"
#include "routing/elecDataStreamManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/su_CModelessDialog.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoMoveManipulator.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSketch.h"
#include "win/cursorPos.h"
#include "win/moduleLoader.h"
#include "win/suKeyState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

namespace {
// Finds the popup and tells its dialog lines from those of modal dialogs. The logged and expected
// texts spell the number out, so they must change with it.
constexpr int kPopupTemplate = 27113;
// Segment and line ids run from 0.
constexpr int kMaxInt = std::numeric_limits<int>::max();
// Where the host finds the ribbon cables a ribbon route takes.
constexpr const wchar_t* kCableLibrary = L"C:\\library\\electrical\\cables.xml";

// Checking and running both split through here, so a word has the same index in both.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out = scriptWords(in);
    return out;
}

// The reason the words of a line are bad, empty when they are good.
std::string checkWords(const std::string& verb, const std::vector<std::string>& w) {
    // Scratch only: the numbers are parsed to test them and parsed again when the step runs.
    int i = 0;
    double d = 0;
    if (verb == "manipulator") {
        // Manipulators are counted from 1. In "manipulator R 2 arrow 3 0.05 4" the second one is
        // pulled along handle 3 by 0.05 in 4 steps.
        if (w.size() < 3 || !scriptInt(w[1], &i) || i < 1) return "manipulator ROUTE I arrow|ring|hold ...";
        if (w[2] == "hold") return w.size() == 3 ? "" : "manipulator ROUTE I hold takes nothing more";
        bool arrow = w[2] == "arrow", ring = w[2] == "ring";
        if ((!arrow && !ring) || w.size() < 5 || w.size() > 6 || !scriptInt(w[3], &i) || !scriptNumber(w[4], &d))
            return "manipulator ROUTE I arrow 1|2|3 DIST [STEPS] or ring 7|8 DEG [STEPS]";
        if (arrow && (i < 1 || i > 3)) return "an arrow is handle 1, 2 or 3";
        if (ring && i != 7 && i != 8) return "a ring is handle 7 or 8";
        // With 0 steps the drag would begin and end without a single update.
        if (w.size() == 6 && !scriptInt(w[5], &i, 1, scriptLimits::maxCount))
            return "STEPS must be 1 to " + std::to_string(scriptLimits::maxCount);
        return "";
    }
    if (verb == "ribbon-manipulators")
        return w.size() == 1 && (w[0] == "show" || w[0] == "hide") ? "" : "ribbon-manipulators show|hide";
    if (verb == "formboard-page") {
        if (w.size() == 1 && (w[0] == "open" || w[0] == "close")) return "";
        if (w.size() == 3 && w[0] == "click" && scriptInt(w[1], &i) && (w[2] == "0" || w[2] == "1")) return "";
        if (w.size() == 3 && w[0] == "value" && scriptInt(w[1], &i) && scriptNumber(w[2], &d)) return "";
        return "formboard-page open|close|click TOOL 0|1|value TOOL V";
    }
    if (verb == "ribbon-cable") return w.empty() ? "ribbon-cable NAME" : "";
    if (verb == "select-flat") return w.size() == 1 && scriptInt(w[0], &i, 0, kMaxInt) ? "" : "select-flat SEGID";
    if (verb == "ribbon-twist") {
        // The three line ids may be 0; what follows the angle must be prev or next, word for word.
        bool good = w.size() >= 4 && scriptInt(w[0], &i, 0, kMaxInt) && scriptInt(w[1], &i, 0, kMaxInt) &&
                    scriptInt(w[2], &i, 0, kMaxInt) && scriptNumber(w[3], &d);
        for (size_t k = 4; good && k < w.size(); ++k) good = w[k] == "prev" || w[k] == "next";
        return good ? "" : "ribbon-twist L1 L2 L3 DEG prev|next...";
    }
    if (verb == "three-point-spline") {
        bool good = w.size() == 9;
        for (size_t k = 0; good && k < w.size(); ++k) good = scriptNumber(w[k], &d);
        return good ? "" : "three-point-spline X1 Y1 Z1 X2 Y2 Z2 X3 Y3 Z3";
    }
    if (verb == "popup") {
        if (w.size() == 1 && w[0] == "dump") return "";
        if (w.size() >= 3 && w[0] == "type" && scriptInt(w[1], &i)) return "";
        // Two words with an id pass for each action parseHostRibbonLine let in. So "popup type ID"
        // without a text passes here, not above, and empties the box.
        if (w.size() == 2 && scriptInt(w[1], &i)) return "";
        return "popup click|leave|spin-up|spin-down|return ID, popup type ID TEXT or popup dump";
    }
    // dialog 27113 ...
    if (!w.empty() && w[0] == "buttons") return "";
    if (w.size() >= 2 && w[0] == "field" && scriptInt(w[1], &i)) return "";
    if (w.size() == 3 && w[0] == "at" && scriptInt(w[1], &i) && scriptInt(w[2], &i)) return "";
    return "dialog 27113 buttons|field ID TEXT|at X Y";
}

// ---- manipulators ------------------------------------------------------------------

uiAssemblyDoc_c* topDoc() {
    return uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
}

// Either fixes the sketch point under a manipulator (hold) or plays a whole drag on one of its
// handles: begin, one update for each step, end.
int runManipulator(const std::vector<std::string>& w, std::string* why) {
    uiAssemblyDoc_c* top = topDoc();
    int number = 0, handle = 0, steps = 1;
    scriptInt(w[1], &number);
    // Without a top document the list is empty and the test below refuses, as number is at least
    // 1; past it top is not null.
    std::vector<uoMoveManipulator_c*> all =
        top ? uoMoveManipulator_c::ofDocument(top) : std::vector<uoMoveManipulator_c*>();
    if (number > static_cast<int>(all.size())) {
        *why = "route " + w[0] + " has " + std::to_string(all.size()) + " manipulators";
        return 0;
    }
    uoMoveManipulator_c* m = all[static_cast<size_t>(number - 1)];
    if (w[2] == "hold") {
        uoSketch* s = top->getSketchInProgress();
        sgSketch* sk = s ? s->getSketch() : nullptr;
        int p = -1;
        // The point is found by its place: p becomes the sketch's index of the point at the
        // manipulator's position.
        if (!sk || !sk->pointExists(m->getPosition(), &p, 1e-9)) {
            *why = "no sketch point under manipulator " + w[1];
            return 0;
        }
        // A fix relation added by the designer: an undo step of its own.
        uiUndoObject_c* step = hostVerbUndo_c::routeStateStep("Fix Point", top, sk);
        sgPointHandle h(sk, p);
        sk->addConstraint(sgConstraintFixed, &h);
        // Pushed after the change, but made before it, while the sketch was still as undo has to
        // leave it.
        top->getUndoStack()->push(step);
        hostLogLine("point held " + std::to_string(p));
        return 1;
    }
    double amount = 0;
    scriptInt(w[3], &handle);
    scriptNumber(w[4], &amount);
    // Without the sixth word steps stays 1 and the whole move comes in one update.
    if (w.size() == 6) scriptInt(w[5], &steps);
    mgUnitVector_c t[3];
    m->getTriad(&t[0], &t[1], &t[2]);
    // Read once before the drag: each target below is measured from here, not from where the last
    // update left the manipulator.
    const mgPoint_c start = m->getPosition();
    // The designer drags with the left button held.
    suKeyHeld_c button(VK_LBUTTON);
    if (w[2] == "arrow") {
        const mgVector_c dir = t[handle - 1];
        m->beginDrag(handle, start);
        // A distance of 0.05 in 4 steps gives targets 0.0125, 0.025, 0.0375 and 0.05 from the
        // start.
        for (int k = 1; k <= steps; ++k) m->updateDrag(handle, nullptr, start + dir * (amount * k / steps));
    } else {
        // Handle 7 turns about the triad's third axis, starting from the first; handle 8 turns
        // about the first, starting from the second.
        const mgVector_c axis = handle == 7 ? t[2] : t[0], from = handle == 7 ? t[0] : t[1];
        // How far from the centre the pointer is led round; the angle it sweeps does not depend on
        // it.
        const double radius = 0.02;
        m->beginDrag(handle, start + from * radius);
        for (int k = 1; k <= steps; ++k) {
            // The script gives degrees. 90 in 3 steps leads the pointer to 30, 60 and 90 degrees,
            // each counted from the start of the drag.
            const double a = amount * M_PI / 180.0 * k / steps;
            // The point on the circle at angle a: from and axis.cross(from) span its plane, so a
            // positive angle turns right-handed about axis.
            m->updateDrag(handle, nullptr, start + (from * std::cos(a) + axis.cross(from) * std::sin(a)) * radius);
        }
    }
    m->onEndDrag(0);
    return 1;
}

// The ribbon cable NAME of the cable library taken by the route being
// edited, as its route properties give it: the cable's name, its width
// and thickness as the route's first and second ribbon values (the third is
// not used here), and its ways as the conductor count of the route's
// property.
int runRibbonCable(const std::string& name, std::string* why) {
    uiAssemblyDoc_c* top = topDoc();
    // The active route only tells that a route is being edited; the model comes from the edit
    // target.
    moModel_c* model = top && top->getActiveRoute() ? top->getEditTargetModel() : nullptr;
    moFabricatedRoute_c* route = routeOfModel(model);
    if (!route) {
        *why = "no route is being edited";
        return 0;
    }
    if (!route->isRibbonCable()) {
        *why = "the route being edited is no ribbon cable";
        return 0;
    }
    // The library is parsed anew for each line, so a changed file counts from the next
    // ribbon-cable on.
    elecDataStreamManager_c manager;
    CableDataListStream_c* read = nullptr;
    if (!manager.parseDatabase(CString(kCableLibrary), &read) || !read) {
        *why = "the cable library is not read";
        return 0;
    }
    // Owned from here, so the refusal below and the normal return both free it.
    std::unique_ptr<CableDataListStream_c> library(read);
    CableDataListStream_c::ribbon_s cable;
    if (!library->getRibbonCable(CString(fromUtf8(name)), &cable)) {
        *why = "the cable library has no ribbon cable " + name;
        return 0;
    }
    // The first change to the route comes after the last refusal, so a refused line leaves the
    // route as it was.
    route->setRibbonCablePartName(cable.name);
    route->setRibbonRouteDetails(cable.width, cable.thickness, 0.0);
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    moBaseRouteProperty_c* property = map ? map->getDefaultProperty() : nullptr;
    // A route without a default property still takes name and size; the log then says 0
    // conductors.
    if (property) property->setRibbonConductorCount(cable.ways);
    char text[128];
    std::snprintf(text, sizeof text, " width %.10g thickness %.10g conductors %d", cable.width, cable.thickness,
                  property ? cable.ways : 0);
    // The name is joined outside the fixed buffer, so its length cannot cut the numbers off.
    hostLogLine("ribbon cable " + name + text);
    return 1;
}

// ---- the form board ----------------------------------------------------------------

// The route document of the form-board session: made for the flattened
// route when the engine's page opens, freed (and its popup with it) when
// it closes.
struct formBoard_s {
    // Owned; closeBoard deletes it.
    uiAssemblyDoc_c* doc = nullptr;
    // Not owned. Set and cleared together with doc, so where this is not null there is a document
    // too.
    moFlattenedRoute_c* flat = nullptr;
};
// One session for the whole process, kept from one script step to the next.
formBoard_s& board() {
    static formBoard_s b;
    return b;
}

// Starts from the active document and its edit target, not from the top assembly as the other
// lines do. Null when there is no application, document, route or flattening.
moFlattenedRoute_c* activeFlatRoute() {
    uiModelDoc_c* active = am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
    moModel_c* model = active ? active->getEditTargetModel() : nullptr;
    moFabricatedRoute_c* route = routeOfModel(model);
    return route ? route->getFlattenedRoute() : nullptr;
}

// Null as long as there is no session, which callers report as an add-in not started.
QmlConduvia_c* engine() {
    QmlSession_c* s = QmlSession_c::get();
    return s ? s->QmlConduvia() : nullptr;
}

// The popup update with tool -1 has to come before the delete, as it goes through the document.
// Clearing both pointers makes later lines see a closed page. With no page open there is nothing
// to free, so open can call this without asking.
void closeBoard() {
    if (board().doc) {
        board().doc->UpdateFormBoardEditToolsPopup(-1, 0.0, 0);
        delete board().doc;
    }
    board() = formBoard_s();
}

// Each action needs the engine, close included; all but open also need an open session.
int runFormBoardPage(const std::vector<std::string>& w, std::string* why) {
    QmlConduvia_c* e = engine();
    if (!e) {
        *why = "no route-function interface: start the add-in first";
        return 0;
    }
    if (w[0] == "open") {
        // A second open replaces the first. The old session is gone even when the new one is then
        // refused.
        closeBoard();
        moFlattenedRoute_c* flat = activeFlatRoute();
        appRouteDocCreator_c* creator = CAmApp::routeDocCreator;
        if (!flat || !creator) {
            *why = "the active document's route is not flattened";
            return 0;
        }
        uiBaseDoc_c* doc = creator->newUiRouteFab_c(flat, nullptr, 0);
        // A document of another kind leaves this null, while doc still holds it for the delete
        // below; deleting a null doc does nothing.
        board().doc =
            doc && doc->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)) ? static_cast<uiAssemblyDoc_c*>(doc) : nullptr;
        if (!board().doc) {
            delete doc;
            *why = "no route document for the flattened route";
            return 0;
        }
        board().flat = flat;
        e->LaunchFormBoardEditToolPage();
        hostLogLine("form-board page opened");
        return 1;
    }
    if (!board().doc) {
        *why = "the form-board page is not open";
        return 0;
    }
    if (w[0] == "close") {
        closeBoard();
        hostLogLine("form-board page closed");
        return 1;
    }
    int tool = 0;
    scriptInt(w[1], &tool);
    if (w[0] == "click") {
        // The check let only 0 and 1 through, so whatever is not 1 is 0.
        const int checked = w[2] == "1";
        // The engine is told before the route document, here and for a value. A click passes 0.0
        // as its value, and a value passes 0 as its checked state.
        e->OnButtonClickEvent(tool, checked != 0);
        board().doc->UpdateFormBoardEditToolsPopup(tool, 0.0, checked);
    } else {
        double v = 0;
        scriptNumber(w[2], &v);
        e->SetEditFlattenInputParameterToDVE(tool, v);
        board().doc->UpdateFormBoardEditToolsPopup(tool, v, 0);
    }
    return 1;
}

// Selects the flat sketch entity that stands for a route segment, then has the session's document
// show the popup. One route segment may answer several entities; the first is taken.
int runSelectFlat(const std::vector<std::string>& w, std::string* why) {
    int id = 0;
    scriptInt(w[0], &id);
    moFlattenedRoute_c* flat = board().flat;
    uiModelDoc_c* active = am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
    // Without a session the list stays empty and the test below refuses, so flat is not null
    // wherever it is used after that.
    auto ents =
        flat ? flat->getSketchEntitiesForRouteSegment(static_cast<unsigned>(id)) : std::vector<std::pair<int, int>>();
    if (!active || ents.empty() || !flat->getFlatSketch()) {
        *why = "no flat segment of route segment " + w[0] + " (is the form-board page open?)";
        return 0;
    }
    uiSelectionMan_c* sel = active->getSelectionMan();
    sel->clear(1, 1, 1, 0, 0, 1);
    // The pair is handed over in reverse: its second number goes into the handle before its first.
    sel->submit(new uoSelSketchSegment_c(sgEntHandle(flat->getFlatSketch(), ents[0].second, ents[0].first)), 0, 0);
    // Needs no test of its own: flat came from the session, which sets it only along with doc.
    board().doc->showFormBoardEditToolsPopup();
    return 1;
}

// The twist page of the page library, driven through its export.
int runRibbonTwist(const std::vector<std::string>& w, std::string* why) {
    using page_f = int (*)(int, int, int, double, const char*);
    // Finds the library only if the process has loaded it already; it is not loaded here.
    HMODULE pages = GetModuleHandleW(L"qmlroutingdve");
    // The export is found by name and cast, so the compiler cannot compare the signatures: page_f
    // and the export must change together.
    auto run = pages ? reinterpret_cast<page_f>(GetProcAddress(pages, "ribbonTwistPage")) : nullptr;
    if (!run) {
        *why = "the page library is not loaded";
        return 0;
    }
    int l[3] = {0, 0, 0};
    double degrees = 0;
    for (int k = 0; k < 3; ++k) scriptInt(w[static_cast<size_t>(k)], &l[k]);
    scriptNumber(w[3], &degrees);
    std::string steps;
    // The page gets its moves as one text with a blank after each word, as in "prev next ".
    for (size_t k = 4; k < w.size(); ++k) steps += w[k] + " ";
    // Any answer but 0 is success; 0 is reported as lines that do not meet, whatever the page's
    // reason was.
    if (run(l[0], l[1], l[2], degrees, steps.c_str())) return 1;
    *why = "lines " + w[0] + " " + w[1] + " " + w[2] + " do not meet at a ribbon point of the route being edited";
    return 0;
}

// Looked up anew for each line, so no pointer to a popup is kept across steps.
su_CModelessDialog* popup(std::string* why) {
    su_CModelessDialog* d = su_CModelessDialog::findCreated(kPopupTemplate);
    if (!d) *why = "no form-board popup is up";
    return d;
}

// Describes the buttons from left to right as they stand on the popup, with "*" after a checked
// and "-" after a disabled one: " 48219 48220* 48221-" has the second checked and the third
// disabled.
std::string buttonRow(su_CModelessDialog* d) {
    std::vector<std::pair<long, std::string>> row;
    // This button sets the row: a control with another top edge is left out, as is a hidden one.
    const dlgRect_s first = d->GetDlgItemRect(48220);
    for (int id : {48219, 48220, 48221, 48222, 48225, 48226}) {
        dlgRect_s r = d->GetDlgItemRect(id);
        if (!d->isControlShown(id) || r.top != first.top) continue;
        row.push_back({r.left, std::to_string(id) + (d->IsDlgButtonChecked(id) ? "*" : "") +
                                   (d->isControlEnabled(id) ? "" : "-")});
    }
    // Pairs sort by left edge first, so the order is that on the screen and not that of the id
    // list.
    std::sort(row.begin(), row.end());
    std::string out;
    // Each entry brings its own leading blank, so the result goes straight after the word
    // "buttons", and an empty row adds nothing.
    for (auto& [x, s] : row) out += " " + s;
    return out;
}

int runPopup(const std::vector<std::string>& w, const std::string& rest, std::string* why) {
    su_CModelessDialog* d = popup(why);
    if (!d) return 0;
    if (w[0] == "dump") {
        // Worded as runDialogCheck words its own text, so a dumped line can serve as a dialog
        // check in a script. Hidden and empty fields are left out.
        hostLogLine("dialog 27113 buttons" + buttonRow(d));
        for (int id = 48227; id <= 48250; ++id)
            if (d->isControlShown(id) && !d->GetDlgItemText(id).IsEmpty())
                hostLogLine("dialog 27113 field " + std::to_string(id) + " " + toUtf8(d->GetDlgItemText(id).str()));
        return 1;
    }
    int id = 0;
    scriptInt(w[1], &id);
    // Tested before the action is chosen, so an unknown id is refused with the popup untouched.
    if (!d->hasControl(id)) {
        *why = "the popup has no control " + w[1];
        return 0;
    }
    if (w[0] == "type") {
        // The typed text is the rest of the line after the control id; none types an empty box.
        const size_t at = rest.find_first_not_of(' ', rest.find(w[1]) + w[1].size());
        // From "type 48227 a b" the text is "a b": the blanks after the id are skipped, those
        // inside the text stay.
        std::string text = at == std::string::npos ? std::string() : rest.substr(at);
        d->SetFocusTo(id);
        d->SetDlgItemText(id, CString(fromUtf8(text)));
        hostLogLine("popup typed " + w[1] + " " + text);
    } else if (w[0] == "click") {
        d->clickControl(id);
    } else if (w[0] == "leave") {
        d->leaveControl(id);
    } else if (w[0] == "spin-up" || w[0] == "spin-down") {
        d->spinControl(id, w[0] == "spin-up" ? SB_LINEUP : SB_LINEDOWN);
    } else if (w[0] == "return") {
        d->keyDown(id, VK_RETURN);
    } else {
        *why = "unknown popup action " + w[0];
        return 0;
    }
    return 1;
}

// The host's automation makes a spline through three points in the route
// sketch being edited, tangent to the last selected sketch segment; the
// route document answers.
int runThreePointSpline(const std::vector<std::string>& w, std::string* why) {
    uiAssemblyDoc_c* top = topDoc();
    uiAssemblyDoc_c* route = top ? top->getActiveRoute() : nullptr;
    if (!route) {
        *why = "no route is being edited";
        return 0;
    }
    uoSelectedObj_c* last = top->getSelectionMan() ? top->getSelectionMan()->getLastSelected() : nullptr;
    if (!last || !last->IsKindOf(RUNTIME_CLASS(uoSelSketchSegment_c)) || !last->getObject()) {
        *why = "no sketch segment is selected";
        return 0;
    }
    // The kind test above is what allows this cast. The handle is a local object whose address the
    // call below gets.
    sgSegmentHandle segment(*static_cast<sgEntHandle*>(last->getObject()));
    // Three points one after another, X, Y and Z of each.
    double v[9] = {};
    for (size_t k = 0; k < 9; ++k) scriptNumber(w[k], &v[k]);
    const int answer = route->CreateThreePointSpline(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], &segment);
    hostLogLine("three point spline answered " + std::to_string(answer));
    // An answer of 0 does not fail the line: it is logged, reported as nothing done, and the step
    // passes.
    if (!answer) hostVerbUndo_c::nothingDone();
    return 1;
}

// Writes the popup's present state in the words of a script line and compares it with the line
// itself. The match is exact, blanks and button marks included.
int runDialogCheck(const std::vector<std::string>& w, const std::string& rest, std::string* why) {
    su_CModelessDialog* d = popup(why);
    if (!d) return 0;
    std::string got;
    if (w[0] == "buttons") {
        got = "dialog 27113 buttons" + buttonRow(d);
    } else if (w[0] == "field") {
        int field = 0;
        scriptInt(w[1], &field);
        got = "dialog 27113 field " + w[1] + " " + toUtf8(d->GetDlgItemText(field).str());
    } else {
        // The position is read from the popup; the two numbers of the line come in only through
        // the comparison.
        got = "dialog 27113 at " + std::to_string(d->left()) + " " + std::to_string(d->top());
    }
    // Logged before the comparison, so a mismatch leaves the actual state in the log as well.
    hostLogLine(got);
    const std::string want = "dialog 27113 " + rest;
    if (got == want) return 1;
    *why = "\"" + got + "\", not \"" + want + "\"";
    return 0;
}
}  // namespace

// False leaves the line to another parser, as popup and dialog lines also exist for other things.
// True means the line belongs here, and error, when not empty, says what is wrong with it.
bool parseHostRibbonLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step, std::string* error) {
    std::vector<std::string> w = words(rest);
    if (verb == "popup") {
        static const char* kActions[] = {"click", "leave", "spin-up", "spin-down", "return", "type", "dump"};
        if (w.empty() ||
            std::none_of(std::begin(kActions), std::end(kActions), [&](const char* a) { return w[0] == a; }))
            return false;  // a spool folder's popup menu
    } else if (verb == "dialog") {
        if (w.empty() || w[0] != std::to_string(kPopupTemplate) || w.size() < 2 ||
            (w[1] != "buttons" && w[1] != "field" && w[1] != "at"))
            return false;  // a modal dialog's answer
        // Drops the template number, so checkWords finds the action first, as it does for popup
        // lines. The step's text keeps the number.
        w.erase(w.begin());
    } else if (verb != "manipulator" && verb != "ribbon-manipulators" && verb != "formboard-page" &&
               verb != "select-flat" && verb != "ribbon-twist" && verb != "ribbon-cable" &&
               verb != "three-point-spline") {
        return false;
    }
    *error = checkWords(verb, w);
    step->verb = hostScriptVerb_e::ribbon;
    step->name = verb;
    // Kept unsplit, because cable names, typed texts and expected field texts may hold blanks that
    // splitting would lose.
    step->text = rest;
    return true;
}

// Repeats the split of the parse and picks the function by verb. What none of the tests takes is a
// dialog line.
int runHostRibbonStep(const hostScriptStep_s& s, std::string* why) {
    std::vector<std::string> w = words(s.text);
    if (s.name == "manipulator") return runManipulator(w, why);
    if (s.name == "ribbon-manipulators") {
        uiAssemblyDoc_c* top = topDoc();
        uiAssemblyDoc_c* route = top ? top->getActiveRoute() : nullptr;
        if (!route) {
            *why = "no route is being edited";
            return 0;
        }
        // The check let only show and hide through, so whatever is not show hides them.
        route->visibilityOfRibbonCableManipulators(w[0] == "show");
        return 1;
    }
    if (s.name == "formboard-page") return runFormBoardPage(w, why);
    if (s.name == "select-flat") return runSelectFlat(w, why);
    if (s.name == "ribbon-twist") return runRibbonTwist(w, why);
    if (s.name == "ribbon-cable") {
        // The name is the rest of the line: library names hold blanks.
        const size_t from = s.text.find_first_not_of(" \t"), to = s.text.find_last_not_of(" \t");
        return runRibbonCable(from == std::string::npos ? std::string() : s.text.substr(from, to - from + 1), why);
    }
    if (s.name == "three-point-spline") return runThreePointSpline(w, why);
    if (s.name == "popup") return runPopup(w, s.text, why);
    // The template number goes from the words here and from the text below, so both begin at the
    // action: "27113 field 48227 a b" becomes "field 48227 a b".
    w.erase(w.begin());
    const std::string rest = s.text.substr(s.text.find(' ') + 1);
    return runDialogCheck(w, rest, why);
}
