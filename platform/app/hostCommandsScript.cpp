/*
 * Turns script lines into selections, coverings and a queued flat-route move in the open top
 * assembly. The parser looks the verb up in one table, keeps the row number as the step's id and
 * sorts the words into the step's fields; the runner switches on that id to reach a handler. State
 * passes between lines through the document's selection: the picking lines replace it, and the
 * covering lines then read the last selected item, so a pick has to come before its covering.
 * Handlers answer 1 when done, or 0 with the reason in *why.
 */
#include "app/hostCommandsScript.h"
#include "app/hostScriptSupport.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePartFtrFolder.h"
#include "model/moTubeBodyFeature.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moCoveringData.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFittingCovering.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgEntHandle.h"
#include "ui/uiDveFlattenRouteMoveCopyDlg.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelRoutePartFtrFolder.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSelTubeBodyFeature.h"
#include "ui/uoSelectedObj.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

namespace {
// One script verb: words is the exact number of words that must follow it, and usage is the error
// text given when they don't fit. The count of covering-part is 0 because its path is taken whole,
// before words are counted.
struct usage_s {
    const char* verb;
    size_t words;
    const char* usage;
};
// The position of a row is the step's id, and the cases of runHostCommandsStep are numbered to
// match: move-copy is row 5 and runs as case 5. A row added, removed or moved here needs the same
// change there.
constexpr usage_s kUsages[] = {
    {"select-tube-body", 2, "select-tube-body needs a route component and a body name"},
    {"select-route-parts", 2, "select-route-parts needs a route component and a tube part component"},
    {"covering-data", 2, "covering-data needs plain or fixed and a covering name"},
    {"select-flat-line", 1, "select-flat-line needs a route segment id"},
    {"select-route-component", 1, "select-route-component needs a component name"},
    {"move-copy", 2, "move-copy needs DX DY (metres)"},
    {"covering-part", 0, "covering-part needs the path of a covering part"},
};

// Null when no top assembly is open. runHostCommandsStep tests this before it calls a handler,
// which is why the handlers go on to use the document for their picks.
uiAssemblyDoc_c* top() {
    return uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
}

// Leaves item as the new selection by clearing the old one first. The callers look up their target
// before they come here, so a line that fails keeps the selection as it was. Each passes a newly
// made item and doesn't use it afterwards.
void pick(uiAssemblyDoc_c* doc, uoSelectedObj_c* item) {
    uiSelectionMan_c* sel = doc->getSelectionMan();
    sel->clear(1, 1, 1, 0, 0, 1);
    sel->submit(item, 1, 1);
}

// The route sub-assembly of route component NAME of the top assembly; "."
// names the route being edited.
moRouteAssembly_c* routeAssemblyNamed(uiAssemblyDoc_c* doc, const std::string& name, std::string* why) {
    moModel_c* m = nullptr;
    if (name == ".") {
        m = doc ? doc->getEditTargetModel() : nullptr;
    } else if (moComponent_c* comp = doc ? doc->findComponentByName(CString(fromUtf8(name))) : nullptr) {
        m = comp->getModel(1);
    }
    // m is still null for an unknown name or a missing document, so this one test refuses those as
    // well as a component that is no route. It also has to come before the cast below, which
    // checks nothing itself.
    if (!isRouteAssembly(m)) {
        *why = "no route component " + name + " in the assembly";
        return nullptr;
    }
    return static_cast<moRouteAssembly_c*>(m);
}

// The tube parts of a route: its assembly's part components and its
// flattened route's tube part.
std::vector<moComponent_c*> tubePartsOf(moRouteAssembly_c* ra) {
    std::vector<moComponent_c*> parts;
    for (moComponent_c* c : ra->getComponents())
        if (c->getModel(1) && c->getModel(1)->kind() == moModel_c::kindPart) parts.push_back(c);
    moFabricatedRoute_c* r = ra->getRoute();
    // The flattened route's tube part goes in last. The callers stop at their first match, so a
    // name found in both places picks the one among the assembly's own parts.
    if (moFlattenedRoute_c* flat = r ? r->getFlattenedRoute() : nullptr)
        if (flat->getTubeComponent()) parts.push_back(flat->getTubeComponent());
    return parts;
}

// The route behind the model now being edited. On null the reason is already in *why, so callers
// just answer 0.
moFabricatedRoute_c* editedRoute(uiAssemblyDoc_c* doc, std::string* why) {
    moModel_c* m = doc ? doc->getEditTargetModel() : nullptr;
    moFabricatedRoute_c* r = routeOfModel(m);
    if (!r) *why = "no route is being edited";
    return r;
}

// Asks each tube part of the route for a body of the given name and picks the first one found. The
// item carries the component along with the feature, as the body belongs to that part's model and
// not to the assembly.
int selectTubeBody(const hostScriptStep_s& s, std::string* why) {
    uiAssemblyDoc_c* doc = top();
    moRouteAssembly_c* ra = routeAssemblyNamed(doc, s.name, why);
    if (!ra) return 0;
    const CString body(fromUtf8(s.text));
    for (moComponent_c* part : tubePartsOf(ra))
        if (moTubeBodyFeature_c* b = part->getModel(1)->findTubeBodyFeature(body)) {
            pick(doc, new uoSelTubeBodyFeature_c(b, part, doc->activeBrepView()));
            hostLogLine("selected tube body " + toUtf8(b->getName().str()) + " of " + toUtf8(part->name().str()));
            return 1;
        }
    *why = "route " + s.name + " has no tube body " + s.text;
    return 0;
}

int selectRouteParts(const hostScriptStep_s& s, std::string* why) {
    uiAssemblyDoc_c* doc = top();
    moRouteAssembly_c* ra = routeAssemblyNamed(doc, s.name, why);
    if (!ra) return 0;
    for (moComponent_c* part : tubePartsOf(ra)) {
        // Part names are compared without regard to case.
        if (part->name().CompareNoCase(CString(fromUtf8(s.text))) != 0) continue;
        for (moFtrFolder_c* f : part->getModel(1)->getFeatureFolders())
            if (f->IsKindOf(RUNTIME_CLASS(moRoutePartFtrFolder_c))) {
                pick(doc, new uoSelRoutePartFtrFolder_c(static_cast<moRoutePartFtrFolder_c*>(f), part,
                                                        doc->activeBrepView()));
                hostLogLine("selected route-part folder " + toUtf8(f->getName().str()) + " of " + s.text);
                return 1;
            }
        *why = "tube part " + s.text + " has no route-part folder";
        // The first part with the name decides: if it has no route-part folder the line fails
        // here, and later parts of the same name are not tried.
        return 0;
    }
    *why = "route " + s.name + " has no tube part " + s.text;
    return 0;
}

// A covering laid on a picked in-line fitting covers the fitting: the
// route takes a fitting covering, which the next rebuild makes.
int addFittingCovering(moFabricatedRoute_c* r, moComponent_c* comp, const moCoveringData_s& c, std::string* why) {
    moFabRouteCompFactory_c* fitting = nullptr;
    for (int i = 0; i < r->getSkConArray().GetSize() && !fitting; ++i) {
        // The fitting is found by the identity of its component, not by name, so two components
        // that share a name are not confused. The loop ends at the first match because its
        // condition also tests fitting.
        auto* f = static_cast<moFabRouteCompFactory_c*>(r->getSkConArray().GetAt(i));
        if (f && comp && f->getComponent() == comp && f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)))
            fitting = f;
    }
    const std::string name = comp ? toUtf8(comp->name().str()) : std::string();
    if (!fitting) {
        *why = "component " + name + " is no in-line fitting of the route";
        return 0;
    }
    if (c.fixedLength) {
        *why = "a fitting takes no fixed-length covering";
        return 0;
    }
    // A fitting takes one covering at most, so a second line for the same fitting fails rather
    // than replacing the first.
    if (moFittingCovering_c::findFor(r, fitting)) {
        *why = "fitting " + name + " is already covered";
        return 0;
    }
    // The fitting covering is built from the fitting and the covering's name alone.
    r->addFittingCovering(new moFittingCovering_c(fitting, c.name));
    hostLogLine("fitting covering " + toUtf8(c.name.str()) + " on " + name);
    return 1;
}

// The covering c on the last selected route segment of the edited route.
int addCovering(moCoveringData_s c, std::string* why) {
    // The last selected item decides where the covering goes: a component leads to a fitting
    // covering, a sketch item gives its own segment, and a tube body gives the first segment of
    // its tube. c is a copy, so count and length can be filled in below.
    uiAssemblyDoc_c* doc = top();
    moFabricatedRoute_c* r = editedRoute(doc, why);
    if (!r) return 0;
    uoSelectedObj_c* last = doc->getSelectionMan()->getLastSelected();
    if (last && last->isSelComp()) return addFittingCovering(r, static_cast<moComponent_c*>(last->getObject()), c, why);
    const sgEntHandle* seg = last && last->isSketchItem() ? last->getSketchEntity() : nullptr;
    // A picked tube body stands for the first segment of its tube.
    if (last && last->IsKindOf(RUNTIME_CLASS(uoSelTubeBodyFeature_c)))
        for (const moFabRouteTubeRef_c* tube : r->getTubes())
            if (tube->getBodyName().CompareNoCase(
                    static_cast<uoSelTubeBodyFeature_c*>(last)->getTubeBodyFeature()->getName()) == 0 &&
                !tube->getTubeSegments().empty())
                seg = &tube->getTubeSegments().front();
    moPropertySketchMap_c* map = r->getPropertySketchMap();
    // A point is refused along with a missing selection, as a covering runs along a segment.
    if (!map || !seg || seg->getType() == sgEntHandle::typePoint) {
        *why = "no route segment is selected";
        return 0;
    }
    moBaseRouteProperty_c* prop = map->getProperty(seg);
    if (!prop) {
        // A segment without a property of its own gets one, as a covering
        // page gives it.
        prop = new moBaseRouteProperty_c();
        // The id must be set before the property goes into the map: it ties the property to its
        // segment, and the log line below reads it back.
        prop->setRouteSegmentId(static_cast<unsigned>(seg->getIndex()));
        map->setProperty(*seg, prop);
    }
    c.count = 1;
    // A fixed-length covering is cut to the segment as it is now.
    if (c.fixedLength && c.length <= 0.0) c.length = map->getRouteSegmentLength(map->getSegmentID(seg));
    prop->addCovering(c);
    hostLogLine(std::string(c.fixedLength ? "fixed-length" : "plain") + " covering " + toUtf8(c.name.str()) +
                " on segment " + std::to_string(prop->routeSegmentId()) +
                (c.insulationSpec.IsEmpty() ? std::string() : " insulation " + toUtf8(c.insulationSpec.str())) +
                (c.skip ? " skipped" : ""));
    return 1;
}

// Reads the fields as parseHostCommandsLine left them: "covering-data plain Foam skip" arrives
// with value 0, kind 1 and text Foam, which makes a plain covering named Foam that is marked as
// skipped.
int coveringData(const hostScriptStep_s& s, std::string* why) {
    moCoveringData_s c;
    c.name = CString(fromUtf8(s.text));
    c.fixedLength = s.value;
    c.skip = s.kind;
    return addCovering(c, why);
}

// A covering part of the library in its active configuration: named by
// its title and configuration, with its wall and insulation code.
int coveringPart(const hostScriptStep_s& s, std::string* why) {
    docData_s data;
    if (!loadDocumentFile(fromUtf8(s.text), &data, why)) return 0;
    // Takes over the loaded model, so it is freed on each return below. The covering data holds
    // its own strings and doesn't need the model afterwards.
    std::unique_ptr<moModel_c> model(data.model);
    CString kind, spec, thickness;
    // Reads a property from the active configuration first and falls back to the document's custom
    // property when the configuration has none or an empty one. The configuration's map is
    // searched with the lower-case name, while the document is asked with the name as written.
    auto value = [&](const wchar_t* name, CString* out) {
        const std::wstring key = lowerW(name);
        moConfigurationMgr_c* configs = model->configurationMgr();
        if (const auto* c = configs ? configs->getConfiguration(configs->getActiveIndex()) : nullptr)
            if (auto it = c->properties.find(key); it != c->properties.end() && !it->second.empty()) {
                *out = CString(it->second);
                return;
            }
        model->getCustomProperty(CString(name), out);
    };
    value(L"RouteComponentType", &kind);
    if (kind.CompareNoCase(L"Covering") != 0) {
        *why = s.text + " is no covering part";
        return 0;
    }
    moCoveringData_s c;
    c.name = data.title;
    // A title Foam with the active configuration 25 gives the name "Foam 25"; without a
    // configuration name the title stands alone.
    if (!model->getCurrentConfiguration().IsEmpty()) c.name += L" " + model->getCurrentConfiguration();
    // A part without a thickness lays a covering without one; a thickness
    // that is no length would size the covering's body from garbage.
    value(L"Covering Thickness", &thickness);
    if (!thickness.IsEmpty() && !scriptNumber(toUtf8(thickness.str()), &c.thickness, 0.0, scriptLimits::maxNumber))
        return scriptFail(why, "covering part " + s.text + " has a covering thickness \"" + toUtf8(thickness.str()) +
                                   "\" that is no length in metres");
    value(L"IsogenInsulationSpec", &c.insulationSpec);
    return addCovering(c, why);
}

int selectFlatLine(const hostScriptStep_s& s, std::string* why) {
    uiAssemblyDoc_c* doc = top();
    moFabricatedRoute_c* r = editedRoute(doc, why);
    if (!r) return 0;
    moFlattenedRoute_c* flat = r->getFlattenedRoute();
    // A route without a flattened copy gives an empty list here, so it fails with the same message
    // as an unknown segment id.
    const auto entities = flat ? flat->getSketchEntitiesForRouteSegment(static_cast<unsigned>(s.value))
                               : std::vector<std::pair<int, int>>();
    if (entities.empty()) {
        *why = "the flattened route has no segment " + std::to_string(s.value);
        return 0;
    }
    // A route segment can have several flat entities; the first one stands for it. The pair's
    // second member is passed before its first, so swapping them would name another entity.
    const sgEntHandle line(flat->getFlatSketch(), entities.front().second, entities.front().first);
    pick(doc, new uoSelSketchSegment_c(line, doc->activeBrepView()));
    hostLogLine("selected flat segment " + std::to_string(s.value));
    return 1;
}

// Looks for the component in the edited route's own model, not in the top assembly, so a name that
// exists only outside the route is refused. A covering line that follows finds this pick as the
// last selected item.
int selectRouteComponent(const hostScriptStep_s& s, std::string* why) {
    uiAssemblyDoc_c* doc = top();
    moModel_c* m = doc ? doc->getEditTargetModel() : nullptr;
    moComponent_c* comp = isRouteAssembly(m) ? m->findComponentByName(CString(fromUtf8(s.name))) : nullptr;
    if (!comp) {
        *why = "the edited route has no component " + s.name;
        return 0;
    }
    auto* item = new uoSelectedObj_c(uoSelType_component, comp, doc->activeBrepView());
    item->setComponents(comp, comp);
    pick(doc, item);
    hostLogLine("selected route component " + s.name);
    return 1;
}
}  // namespace

// False means the verb is not in the table, and then neither step nor error has been touched, so
// the caller can try other parsers. True means the line belongs here, even when it is bad; *error
// tells which.
bool parseHostCommandsLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step,
                           std::string* error) {
    const usage_s* u = nullptr;
    for (const usage_s& x : kUsages)
        if (verb == x.verb) u = &x;
    if (!u) return false;
    error->clear();
    std::istringstream in(rest);
    std::vector<std::string> words = scriptWords(in);
    step->verb = hostScriptVerb_e::commands;
    // The distance from the start of the table is the row number: select-flat-line gives 3.
    step->id = static_cast<int>(u - kUsages);
    if (verb == "covering-part") {
        // The path is the rest of the line and may hold blanks.
        const size_t b = rest.find_first_not_of(" \t"), e = rest.find_last_not_of(" \t");
        // Only blanks at the ends are cut. For " a b " b is 1 and e is 3, so three characters from
        // position 1 are kept: "a b".
        if (b == std::string::npos) *error = u->usage;
        else step->text = rest.substr(b, e - b + 1);
        return true;
    }
    // A plain covering may end in "skip": it stays with the segment and the
    // flattened route passes it over.
    const bool skipped = verb == "covering-data" && words.size() == 3 && words[0] == "plain" && words[2] == "skip";
    // Three words pass only for a plain covering ending in skip; "covering-data fixed Foam skip"
    // gets the usage text. Past this check the words indexed below are known to exist.
    if (words.size() != u->words && !skipped) {
        *error = u->usage;
        return true;
    }
    if (verb == "select-flat-line") {
        const std::string& w = words[0];
        if (!scriptInt(w, &step->value) || step->value < 0)
            *error = "select-flat-line segment id must be a whole number from 0";
        return true;
    }
    if (verb == "move-copy") {
        for (size_t i = 0; i < 2; ++i) {
            const std::string& w = words[i];
            // Both distances are tested even if the first is bad. The range is the same on either
            // side of zero, so negative moves are allowed.
            if (!scriptNumber(w, &step->point[i], -scriptLimits::maxStepLength, scriptLimits::maxStepLength))
                *error = "move-copy distances must be numbers of metres up to 1000";
        }
        return true;
    }
    if (verb == "covering-data") {
        if (words[0] != "plain" && words[0] != "fixed") {
            *error = u->usage;
            return true;
        }
        step->value = words[0] == "fixed" ? 1 : 0;
        step->kind = skipped ? 1 : 0;
        step->text = words[1];
        return true;
    }
    // What remains are the select verbs that take names: the first word is the route or component,
    // the second, where the table asks for one, the tube body or tube part.
    step->name = words[0];
    if (u->words == 2) step->text = words[1];
    return true;
}

// Runs a step that was parsed without error; the handlers don't check the words again.
int runHostCommandsStep(const hostScriptStep_s& s, std::string* why) {
    if (!top()) {
        *why = "no assembly is open";
        return 0;
    }
    switch (s.id) {
    case 0: return selectTubeBody(s, why);
    case 1: return selectRouteParts(s, why);
    case 2: return coveringData(s, why);
    case 3: return selectFlatLine(s, why);
    case 4: return selectRouteComponent(s, why);
    // Only queues the two distances and succeeds at once, so a 1 here doesn't say that anything
    // has moved yet.
    case 5: uiDveFlattenRouteMoveCopyDlg_c::queueMove(s.point[0], s.point[1]); return 1;
    case 6: return coveringPart(s, why);
    default: *why = "unknown commands line"; return 0;
    }
}
