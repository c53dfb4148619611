/*
 * Writes a route's olets into its assembly document, turns plain in-line fittings back into olets
 * when such a document is read, and makes the right kind of fitting for a single component at a
 * point. The reader needs the plain fittings to be in the route's connector array already, because
 * it finds each olet there by component name and point. It works in two passes: the first checks
 * the entries and collects them, the second replaces the fittings. Writer and reader both place a
 * fitting through writtenPoint, so they agree on where it sits.
 */
#include "routing/oletDocumentData.h"
#include "afx/CString.h"
#include "geom/mgXform.h"
#include "model/documentRead.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"
#include "routing/moFabRouteInLineOLetFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/xformJson.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiRoutingDropAligner.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {
constexpr const char* kKey = "olets";
constexpr size_t kMaxText = kMaxDocumentName;
constexpr double kMaxValue = kMaxDocumentNumber;

// The section this reader's refusals name.
constexpr std::string_view kSection = "olets";

// The point an in-line fitting is written at (-1: it is not written).
int writtenPoint(const moFabRouteInLineFittingRef_c* f) {
    // A result of 0 or more also tells the callers that the component is not null, and they use it
    // without asking again.
    return f->getComponent() && f->getHandle() && f->getHandle()->isPoint() ? f->getHandle()->getIndex() : -1;
}

// An index in [0, count) read from o[key], else -1.
int readIndex(const json& o, const char* key, int count) {
    if (!o.contains(key) || !o[key].is_number_integer()) return -1;
    // The range is checked in 64 bits before narrowing; cut to an int first, 4294967297 would pass
    // as index 1.
    const int64_t v = o[key].get<int64_t>();
    return v >= 0 && v < count ? static_cast<int>(v) : -1;
}
}  // namespace

void oletDocumentDataToJson(moFabricatedRoute_c& route, const moModel_c* owner, ordered_json& doc) {
    sgSketch* sk = route.getRouteSketch();
    if (!sk) return;
    ordered_json list = ordered_json::array();
    suObArray& fittings = route.getSkConArray();
    for (int i = 0; i < fittings.GetSize(); ++i) {
        CObject* o = fittings.GetAt(i);
        // The connector array holds objects of several classes, and may hold null entries, so the
        // class is asked before the cast.
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineOLetFittingRef_c))) continue;
        auto* olet = static_cast<moFabRouteInLineOLetFittingRef_c*>(o);
        const int point = writtenPoint(olet);
        if (point < 0 || olet->getComponent()->parent() != owner) continue;
        ordered_json e = {{"component", toUtf8(olet->getComponent()->name().str())}, {"point", point}};
        // A line gone since (a deleted segment) is not written: the file
        // would name a line it does not hold.
        if (const sgEntHandle* line = olet->getLineHandle(); line && sgLineHandle(*line).isValid())
            e["line"] = line->getIndex();
        // The view it was dropped in orients its branch when it is placed again.
        if (!olet->getViewXform().isIdentity(0.0)) e["view"] = xformToTwelveNumbers(olet->getViewXform());
        // The route holds back this olet's updates.
        if (route.isOletInSuppressFittings(olet)) e["suppressed"] = 1;
        list.push_back(std::move(e));
    }
    if (!list.empty()) doc[kKey] = std::move(list);
}

bool readOletDocumentData(const json& doc, moFabricatedRoute_c* route, std::string* why) {
    // This comes before the sketch check, so a null route or one without a sketch still passes
    // when the document has no olets.
    if (!doc.contains(kKey)) return true;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!sk) return documentFail(why, kSection, "only a route with a route sketch has olets");
    const json& list = doc[kKey];
    // The length is limited before an entry is looked at, which bounds the work a bad document can
    // cause.
    if (!list.is_array() || list.size() > static_cast<size_t>(sk->slotCount(sgEntHandle::typePoint)))
        return documentFail(why, kSection, "\"olets\" must be a list of at most one olet a sketch point");
    struct olet_s {
        int place, point, line;
        mgXform_c view;
        bool suppressed;
    };
    std::vector<olet_s> read;
    std::set<int> places;
    suObArray& fittings = route->getSkConArray();
    for (const json& o : list) {
        // The order of the tests matters: operator[] on a const json object must not be given a
        // key that is not there.
        if (!o.is_object() || !o.contains("component") || !o["component"].is_string() ||
            o["component"].get<std::string>().size() > kMaxText)
            return documentFail(why, kSection, "an olet needs its \"component\"");
        const CString name(fromUtf8(o["component"].get<std::string>()));
        const int point = readIndex(o, "point", sk->slotCount(sgEntHandle::typePoint));
        // An index below the slot count can still name no live point, so the handle is asked as
        // well.
        if (point < 0 || !sgPointHandle(sk, point).isValid())
            return documentFail(why, kSection, "an olet names no sketch point");
        int line = -1;
        if (o.contains("line")) {
            line = readIndex(o, "line", sk->slotCount(sgEntHandle::typeLine));
            if (line < 0 || !sgLineHandle(sk, line).isValid())
                return documentFail(why, kSection, "an olet names no route line");
        }
        mgXform_c view;
        // Without a "view" the transform stays as default-constructed.
        if (o.contains("view") && !xformFromTwelveNumbers(o["view"], kMaxValue, &view))
            return documentFail(why, kSection, "an olet's \"view\" must be twelve numbers in range");
        if (o.contains("suppressed") && (!o["suppressed"].is_number_integer() || o["suppressed"].get<int64_t>() < 0 ||
                                         o["suppressed"].get<int64_t>() > 1))
            return documentFail(why, kSection, "an olet's \"suppressed\" must be 0 or 1");
        const bool suppressed = o.contains("suppressed") && o["suppressed"].get<int64_t>() == 1;
        // The plain in-line fitting of that component read at that point.
        int place = -1;
        // The class must be exactly the plain fitting, not one derived from it, so an existing
        // olet is never picked. The point is compared before the component is used, because a
        // match with a valid point proves the component is there. The first match ends the search.
        for (int i = 0; i < fittings.GetSize() && place < 0; ++i) {
            CObject* f = fittings.GetAt(i);
            if (f && f->GetRuntimeClass() == RUNTIME_CLASS(moFabRouteInLineFittingRef_c) &&
                writtenPoint(static_cast<moFabRouteInLineFittingRef_c*>(f)) == point &&
                static_cast<moFabRouteInLineFittingRef_c*>(f)->getComponent()->name().CompareNoCase(name) == 0)
                place = i;
        }
        if (place < 0)
            return documentFail(why, kSection, "no fitting of the route is the olet at point " + std::to_string(point));
        // A slot may be taken once only. The second pass deletes the fitting it finds in a slot,
        // so a repeated slot would make it cast and delete the olet it had just put there.
        if (!places.insert(place).second)
            return documentFail(why, kSection, "two olets at point " + std::to_string(point));
        read.push_back({place, point, line, view, suppressed});
    }
    // Only a whole, good record changes the route.
    for (const olet_s& r : read) {
        // The cast holds because the first pass checked the exact class in this slot, and
        // replacing entries does not move the others.
        auto* was = static_cast<moFabRouteInLineFittingRef_c*>(fittings.GetAt(r.place));
        const sgLineHandle line = r.line >= 0 ? sgLineHandle(sk, r.line) : sgLineHandle();
        auto* olet = new moFabRouteInLineOLetFittingRef_c(route, was->getComponent(), sgPointHandle(sk, r.point),
                                                          r.line >= 0 ? &line : nullptr, nullptr, nullptr, r.view);
        olet->setCompPointHandle(new sgPointHandle(sk, r.point));
        // The olet record takes over what was read for the plain one.
        int atOnce = 0;
        // The old fitting has to live until its component and its realign flag have been passed on
        // to the olet.
        was->getRealignInfo(was->getComponent(), &atOnce, nullptr, nullptr);
        olet->setRealignDoneAtOnce(atOnce);
        // The slot gets the new object before the old one is deleted, so the array does not hold a
        // dangling pointer in between.
        fittings.SetAt(r.place, olet);
        delete was;
        if (r.suppressed) route->addOletToSuppressFittings(olet);
    }
    return true;
}

// A null route, a route without a sketch or a component without a model falls through to the plain
// fitting. The object is made with new and not stored here, so the caller has to keep it.
moFabRouteInLineFittingRef_c* newParentFittingRef(moFabricatedRoute_c* route, moComponent_c* comp,
                                                  const sgPointHandle& at) {
    moModel_c* part = comp ? comp->getModel(0) : nullptr;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    moFabRouteInLineFittingRef_c* f = nullptr;
    if (sk && part && uiRoutingDropAligner_c::checkDocIsOLet(part)) {
        // Its run: the route line its route point (on the header) lies on.
        sgLineHandle run;
        if (!part->getRoutePoints().empty()) {
            // The route point is given in the part's own space, so the component's transform
            // carries it over before it is compared with the route lines.
            const mgPoint_c onHeader = comp->getTransform().transform(part->getRoutePoints().front()->getPoint());
            // The first line within 1e-6 of the point wins and construction lines do not count.
            // With no such line the olet is made without a run.
            for (sgLineHandle h = sk->lineBegin(); h != sk->lineEnd() && !run.isValid(); sk->nextHandle(h))
                if (h.isValid() && !h.isConstructionGeom() && h.isPointOnEnt(onHeader, 1e-6)) run = h;
        }
        f = new moFabRouteInLineOLetFittingRef_c(route, comp, at, run.isValid() ? &run : nullptr, nullptr, nullptr,
                                                 mgXform_c());
    } else {
        // This constructor takes no point, unlike the olet's, so the handle is set separately.
        f = new moFabRouteInLineFittingRef_c(route, comp);
        f->setHandle(new sgPointHandle(at));
    }
    // Each setter gets a handle object of its own rather than a shared one.
    f->setCompPointHandle(new sgPointHandle(at));
    return f;
}
