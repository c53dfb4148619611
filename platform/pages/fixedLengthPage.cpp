// The fixed-length page (27005). Its closure tells whether it sets (1) or
// clears (0) a fixed length. Setting gives the selected route segments one
// fixed-length record of the length typed on the page: each segment keeps
// its own length in its route property, the record the length typed, and
// the route document shows the record's callouts. Clearing takes the fixed
// length off each selected segment. Cancel changes nothing.
#include "afx/CString.h"
#include "afx/suObList.h"
#include "app/hostScriptSupport.h"
#include "log/hostLog.h"
#include "model/moRouteAssembly.h"
#include "pagedata/fixedLengthRouteClosure.h"
#include "pagedata/routePageIds.h"
#include "rebuild/rtFixedLengthUndoObject.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFixedLengthData.h"
#include "sketch/sgEntHandle.h"
#include "ui/dlgLoader.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelectedObj.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

void say(const std::string& text) {
    hostLogLine("page " + std::to_string(kPageFixedLength) + " " + text);
}

// What the person types on the page: "length L [kind K]".
struct typed_s {
    double length = 0.0;
    int kind = 0;
};

bool readTyped(const std::vector<CString>& words, typed_s* out) {
    if (words.size() != 2 && words.size() != 4) return false;
    if (toUtf8(words[0].str()) != "length") return false;
    const std::string len = toUtf8(words[1].str());
    if (!scriptNumber(len, &out->length, 0.0, 1e4) || out->length <= 0.0) return false;
    if (words.size() == 2) return true;
    if (toUtf8(words[2].str()) != "kind") return false;
    const std::string kind = toUtf8(words[3].str());
    if (kind.size() != 1 || kind[0] < '0' || kind[0] > '2') return false;
    out->kind = kind[0] - '0';
    return true;
}

// The selected route sketch entities of the route being edited.
std::vector<sgEntHandle*> selectedSegments(uiModelDoc_c* doc) {
    std::vector<sgEntHandle*> out;
    for (uoSelectedObj_c* item : doc->getSelectionMan()->items())
        if (item->getSelType() == uoSelType_sketchSegment)
            if (sgEntHandle* e = item->getSketchEntity()) out.push_back(e);
    return out;
}

std::string number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9f", v);
    return buf;
}

// A segment that runs on the route's defaults: each of its entities gets a
// property of its own in that segment, to hold the fixed length.
void giveSegmentProperties(moPropertySketchMap_c* map, const sgEntHandle& ent, unsigned seg) {
    suObList entities;
    map->getEntitiesOnRouteSegment(ent, &entities, nullptr, 0, nullptr, nullptr);
    for (POSITION pos = entities.GetHeadPosition(); pos;) {
        auto* e = static_cast<sgEntHandle*>(entities.GetNext(pos));
        if (map->getProperty(e)) continue;
        auto* p = map->getDefaultProperty() ? new moBaseRouteProperty_c(*map->getDefaultProperty())
                                            : new moBaseRouteProperty_c();
        p->setRouteSegmentId(seg);
        map->setProperty(*e, p);
    }
    entities.deleteAll();
}

bool setFixedLength(uiRouteFab_c* routeDoc, moFabricatedRoute_c* route, const std::vector<sgEntHandle*>& segments,
                    const typed_s& typed) {
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    std::vector<moBaseRouteProperty_c*> props;
    std::vector<unsigned> seen;
    for (sgEntHandle* e : segments) {
        const unsigned seg = map ? map->getSegmentID(e) : moBaseRouteProperty_c::kNoSegment;
        if (seg == moBaseRouteProperty_c::kNoSegment || std::find(seen.begin(), seen.end(), seg) != seen.end())
            continue;
        seen.push_back(seg);
        if (!map->getPropertyFromSegID(seg)) giveSegmentProperties(map, *e, seg);
        if (moBaseRouteProperty_c* p = map->getPropertyFromSegID(seg)) props.push_back(p);
    }
    if (props.empty()) {
        say("has no route segment selected");
        return false;
    }
    auto* record = new rtFixedLengthData_c(typed.length, route->unusedFixedLengthId(), typed.kind);
    std::string ids;
    for (moBaseRouteProperty_c* p : props) {
        const unsigned seg = p->routeSegmentId();
        // One segment keeps the length typed; in a group each keeps its own.
        p->setFixedLength(props.size() == 1 ? typed.length : map->getRouteSegmentLength(seg), 1);
        p->setFixedLengthRecordId(record->getId());
        record->addSegmentId(seg);
        ids += (ids.empty() ? "" : ",") + std::to_string(seg);
    }
    route->addFixedLengthData(record);
    say("fixed length " + std::to_string(record->getId()) + " kind " + std::to_string(typed.kind) + " length " +
        number(typed.length) + " segments " + ids);
    routeDoc->createFixedLengthManipulators(record);
    return true;
}

void fixedLengthPage(uiDvePage_c& page) {
    auto* closure = static_cast<fixedLengthRouteClosure_c*>(page.getClosure());
    const int mode = closure ? closure->m_mode : -1;
    say("mode " + std::to_string(mode));
    uiModelDoc_c* doc = page.getDocument();
    auto* top = doc && modelDocState_c::isAssemblyDoc(doc) ? static_cast<uiAssemblyDoc_c*>(doc) : nullptr;
    uiAssemblyDoc_c* active = top ? top->getActiveRoute() : nullptr;
    auto* routeDoc =
        active && active->IsKindOf(RUNTIME_CLASS(uiRouteFab_c)) ? static_cast<uiRouteFab_c*>(active) : nullptr;
    moFabricatedRoute_c* route = routeDoc ? routeDoc->getMoFabricatedRoute() : nullptr;
    pageAnswer_s answer;
    const bool answered = pageRegistry_c::get().takeAnswer(kPageFixedLength, &answer);
    if (!route || mode < 0 || (answered && answer.kind != pageAnswer_s::ok && answer.kind != pageAnswer_s::pick)) {
        if (!route) say("has no route to work on");
        page.close(PAGE_IDCANCEL);
        return;
    }
    const std::vector<sgEntHandle*> segments = selectedSegments(doc);
    // One undo step for what the page changes.
    auto undo = std::make_unique<rtFixedLengthUndoObject_c>(doc, route, CString(L"Fixed Length"));
    if (mode == 0) {
        int cleared = 0;
        moPropertySketchMap_c* map = route->getPropertySketchMap();
        for (sgEntHandle* e : segments) {
            moBaseRouteProperty_c* p = map ? map->getPropertyEx(e) : nullptr;
            if (p && (p->isFixedLengthOn() || p->fixedLength() > 0.0)) cleared += route->removeFixedLength(e, 1);
        }
        say("cleared " + std::to_string(cleared));
        if (cleared) doc->getUndoStack()->push(undo.release());
        page.close(PAGE_IDOK);
        return;
    }
    typed_s typed;
    if (!answered || answer.kind != pageAnswer_s::pick || !readTyped(answer.names, &typed)) {
        // Nothing typed: OK stays disabled and the page is cancelled.
        say("has no length typed");
        page.close(PAGE_IDCANCEL);
        return;
    }
    if (setFixedLength(routeDoc, route, segments, typed)) doc->getUndoStack()->push(undo.release());
    page.close(PAGE_IDOK);
}

}  // namespace

void registerFixedLengthPage(pageRegistry_c& reg) {
    reg.registerBehaviour(kPageFixedLength, fixedLengthPage);
}
