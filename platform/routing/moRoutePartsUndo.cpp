#include "routing/moRoutePartsUndo.h"
#include "model/moComponent.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgEntHandle.h"
#include "sketch/sgLineHandle.h"

#include <algorithm>
#include <map>

namespace {
// A pipe or tube record an undo took out of its route (owned), with its
// component when `model` is set (owned too: taken out of that model).
struct partOut_s {
    moFabRouteCompFactory_c* record;
    bool pipe;
    moComponent_c* comp;
    moModel_c* model;
    std::vector<moFtrFolder_c*> folders;  // of the model and the top that listed it
    bool alone = false;                   // a tube record out without its part (others share the part)
};

// By route, oldest first. Never destroyed: a route may go after the
// statics at the end of the process.
std::map<const moFabricatedRoute_c*, std::vector<partOut_s>>& takenOut() {
    static auto* out = new std::map<const moFabricatedRoute_c*, std::vector<partOut_s>>;
    return *out;
}

routePartNote_s noteOf(const moFabRouteCompFactory_c* record) {
    routePartNote_s n;
    n.key = record;
    if (const moComponent_c* c = record->getComponent()) {
        n.key = c;
        n.serial = c->getSerial();
    }
    return n;
}

std::vector<std::pair<int, int>> segmentsOf(const moFabRouteTubeRef_c* t) {
    std::vector<std::pair<int, int>> out;
    for (const sgEntHandle& e : t->getTubeSegments()) out.emplace_back(e.getType(), e.getIndex());
    return out;
}

// The tube record itself was noted: the same record on the same segments,
// its part still the one noted (a record's address may be taken again).
bool isNotedRecord(const routePartNotes_t& notes, const moFabRouteTubeRef_c* t) {
    const std::vector<std::pair<int, int>> segments = segmentsOf(t);
    return std::any_of(notes.begin(), notes.end(), [&](const routePartNote_s& n) {
        return n.record == t && n.segments == segments && (!n.serial || moComponent_c::fromSerial(n.serial) == n.key);
    });
}

bool isNoted(const routePartNotes_t& notes, const moFabRouteCompFactory_c* record) {
    const routePartNote_s n = noteOf(record);
    return std::any_of(notes.begin(), notes.end(),
                       [&](const routePartNote_s& w) { return w.key == n.key && w.serial == n.serial; });
}

// A part the step noted was freed since: a rebuild made another in its
// place, which then stands in for it while its line is there.
bool notedPartFreed(const routePartNotes_t& notes) {
    return std::any_of(notes.begin(), notes.end(), [](const routePartNote_s& n) {
        return n.serial && moComponent_c::fromSerial(n.serial) != n.key;
    });
}

bool live(const sgEntHandle* e) {
    return e && e->isValid() && !e->isDeleted();
}

bool onLiveLines(const moFabRoutePipeRef_c* p) {
    return live(p->getLineHandle());
}

bool onLiveLines(const moFabRouteTubeRef_c* t) {
    return std::all_of(t->getTubeSegments().begin(), t->getTubeSegments().end(),
                       [](const sgEntHandle& e) { return live(&e); });
}

bool holds(const moModel_c* m, const moFtrFolder_c* f) {
    return m &&
           std::find(m->getFeatureFolders().begin(), m->getFeatureFolders().end(), f) != m->getFeatureFolders().end();
}
}  // namespace

routePartNotes_t noteRouteParts(const moFabricatedRoute_c& route) {
    routePartNotes_t notes;
    for (const moFabRoutePipeRef_c* p : route.getPipes()) notes.push_back(noteOf(p));
    for (const moFabRouteTubeRef_c* t : route.getTubes()) {
        routePartNote_s n = noteOf(t);
        n.record = t;
        n.segments = segmentsOf(t);
        notes.push_back(std::move(n));
    }
    return notes;
}

void putRoutePartsBack(moFabricatedRoute_c& route, const routePartNotes_t& was, moModel_c* top) {
    std::vector<partOut_s>& out = takenOut()[&route];
    // Records of parts made since go, each component once (records that
    // share one were all made since: the note is by component).
    auto takeOut = [&](moFabRouteCompFactory_c* record, bool pipe) {
        partOut_s o{record, pipe, record->getComponent(), nullptr, {}};
        if (moComponent_c* c = o.comp; c && c->parent()) {
            moModel_c* model = c->parent();
            for (moModel_c* m : {model, top == model ? nullptr : top})
                if (m)
                    for (moFtrFolder_c* f : m->getFeatureFolders()) {
                        const std::vector<moComponent_c*>& in = f->getIncludedComponents();
                        if (std::find(in.begin(), in.end(), c) == in.end()) continue;
                        f->removeComponent(c);
                        o.folders.push_back(f);
                    }
            if (model->removeComponent(c)) o.model = model;
        }
        out.push_back(std::move(o));
    };
    const bool standIns = notedPartFreed(was);
    for (moFabRoutePipeRef_c* p : std::vector<moFabRoutePipeRef_c*>(route.getPipes()))
        if (!isNoted(was, p) && (!standIns || !onLiveLines(p))) {
            route.removeSmartPipeRef(p);
            takeOut(p, true);
        }
    for (moFabRouteTubeRef_c* t : std::vector<moFabRouteTubeRef_c*>(route.getTubes())) {
        if (!isNoted(was, t) && (!standIns || !onLiveLines(t))) {
            route.removeSmartTubeRef(t);
            takeOut(t, false);
            continue;
        }
        // A record a rebuild added to a noted part, on lines the undo took
        // away: it goes, and its part with it unless other records hold it.
        if (onLiveLines(t) || isNotedRecord(was, t)) continue;
        route.removeSmartTubeRef(t);
        const moComponent_c* c = t->getComponent();
        const bool shared = c && std::any_of(route.getTubes().begin(), route.getTubes().end(),
                                             [&](const moFabRouteTubeRef_c* o) { return o->getComponent() == c; });
        if (shared) out.push_back({t, false, t->getComponent(), nullptr, {}, true});
        else takeOut(t, false);
    }
    // Records taken out before whose parts were noted come back, in the
    // order they went.
    std::vector<partOut_s> stay;
    for (partOut_s& o : out) {
        const bool noted =
            o.alone ? isNotedRecord(was, static_cast<const moFabRouteTubeRef_c*>(o.record)) : isNoted(was, o.record);
        if (!noted) {
            stay.push_back(std::move(o));
            continue;
        }
        if (o.model) {
            o.model->addComponent(o.comp);
            // Only a folder its models still hold files it again.
            for (moFtrFolder_c* f : o.folders)
                if (holds(o.model, f) || (top != o.model && holds(top, f))) f->moveToEndTag(o.comp);
        }
        if (o.pipe) route.addPipe(static_cast<moFabRoutePipeRef_c*>(o.record));
        else route.addTube(static_cast<moFabRouteTubeRef_c*>(o.record));
    }
    if (stay.empty()) takenOut().erase(&route);
    else out = std::move(stay);
}

void forgetRoutePartsTakenOut(const moFabricatedRoute_c* route) {
    auto it = takenOut().find(route);
    if (it == takenOut().end()) return;
    for (const partOut_s& o : it->second) {
        if (o.pipe) delete static_cast<moFabRoutePipeRef_c*>(o.record);
        else delete static_cast<moFabRouteTubeRef_c*>(o.record);
        if (o.model) delete o.comp;
    }
    takenOut().erase(it);
}
