/*
 * Saves the ribbon cable of a route into its document object and restores it. Both directions
 * start from the ribbon manager found through the route's property map, and both name sketch
 * points by index, so the route sketch has to be in place before reading. The writer leaves out
 * values and frames that would not pass the reader's number and point checks. The reader collects
 * the part name, values and frames in locals and touches the route only once all of them have
 * passed.
 */
#include "routing/ribbonDocumentData.h"
#include "afx/CString.h"
#include "model/documentRead.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoRibbonCableMgrBase.h"
#include "sketch/sgSketch.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {
constexpr const char* kKey = "ribbonCable";
constexpr size_t kMaxText = kMaxDocumentName;
// Ribbon values are lengths in metres.
constexpr double kMaxValue = kMaxDocumentCoordinate;
// How far a read frame may be from orthonormal and right-handed.
constexpr double kFrameTolerance = 1e-6;

// The section this reader's refusals name.
constexpr std::string_view kSection = "ribbon cable";

// Gives null when there is no route, no property map or no route sketch, as well as when the map
// has no ribbon manager. Writer and reader both rely on the sketch test here: once they hold a
// manager they use getRouteSketch() without checking it again.
rtmoRibbonCableMgrBase_c* managerOf(moFabricatedRoute_c* route) {
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    return map && route->getRouteSketch() ? map->getRibbonCableMgr() : nullptr;
}

ordered_json numbers(const double* values, size_t n) {
    ordered_json a = ordered_json::array();
    // 0.0 added so that a negative zero is written as 0.
    for (size_t i = 0; i < n; ++i) a.push_back(values[i] + 0.0);
    return a;
}

// Numbers the reader takes back: finite, within the bound, and not below
// the floor.
bool writable(const double* v, size_t n, double bound, double floor) {
    // The isfinite test is needed besides the two comparisons, because NaN compares false with
    // both the bound and the floor and would pass them.
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > bound || v[i] < floor) return false;
    return true;
}

// The dot products test unit length and right angles, but they cannot tell a mirrored frame from a
// proper one; the cross product does that. With a = (1,0,0) and c = (0,0,1), c x a is (0,1,0), so
// b = (0,1,0) passes. For b = (0,-1,0) all nine dot products are still right, but the difference
// has length 2 and the frame is refused.
bool isFrame(const mgVector_c& a, const mgVector_c& b, const mgVector_c& c) {
    const mgVector_c axes[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(axes[i].dot(axes[j]) - (i == j ? 1.0 : 0.0)) > kFrameTolerance) return false;
    return (c.cross(a) - b).length() <= kFrameTolerance;
}

// Adds one frame to *frames, and its point to *twisted if it is marked. Both are changed only
// after every field of the frame has passed.
bool readFrame(const json& o, sgSketch* sk, rtmoRibbonCableMgrBase_c::frames_t* frames, std::set<int>* twisted,
               std::string* why) {
    if (!o.is_object() || !o.contains("point") || !o["point"].is_number_integer())
        return documentFail(why, kSection, "a frame needs its \"point\"");
    const int64_t p = o["point"].get<int64_t>();
    // The index is compared as a 64-bit number before it is cast to int, so a huge one cannot be
    // cut down to a valid slot. Being below the slot count is not enough, since a slot may no
    // longer hold a point; hence the handle test.
    if (p < 0 || p >= sk->slotCount(sgEntHandle::typePoint) || !sgPointHandle(sk, static_cast<int>(p)).isValid())
        return documentFail(why, kSection, "a frame names no sketch point");
    const int point = static_cast<int>(p);
    if (frames->count(point)) return documentFail(why, kSection, "two frames at point " + std::to_string(point));
    // The bound of 2.0 is only a coarse limit on each component, the same one the writer applies.
    // The real test of the axes is isFrame.
    double axes[9];
    if (!o.contains("axes") || !documentNumbers(o["axes"], 9, 2.0, axes))
        return documentFail(why, kSection, "a frame's \"axes\" must be nine numbers");
    const mgVector_c first(axes[0], axes[1], axes[2]), second(axes[3], axes[4], axes[5]),
        third(axes[6], axes[7], axes[8]);
    if (!isFrame(first, second, third))
        return documentFail(why, kSection,
                            "the frame at point " + std::to_string(point) + " is not orthonormal and right-handed");
    ribbonAxisFrame_s f;
    f.first = mgUnitVector_c(first);
    f.second = mgUnitVector_c(second);
    f.third = mgUnitVector_c(third);
    if (o.contains("values") && !documentNumbers(o["values"], 3, kMaxValue, f.values))
        return documentFail(why, kSection, "a frame's \"values\" must be three numbers");
    if (o.contains("twisted")) {
        if (!o["twisted"].is_boolean())
            return documentFail(why, kSection, "a frame's \"twisted\" must be true or false");
        if (o["twisted"].get<bool>()) twisted->insert(point);
    }
    (*frames)[point] = f;
    return true;
}
}  // namespace

void ribbonDocumentDataToJson(moFabricatedRoute_c& route, ordered_json& doc) {
    rtmoRibbonCableMgrBase_c* mgr = managerOf(&route);
    if (!mgr) return;
    double v[3] = {0.0, 0.0, 0.0};
    // The three values are kept or dropped as a group. For 0.02, -0.001 and 0 the negative one
    // makes writable fail, so no "values" key is written and reading the document sets all three
    // to zero.
    route.getRibbonRouteDetails(&v[0], &v[1], &v[2]);
    // Values the reader would refuse (not finite, negative, out of bounds)
    // are not written: the file must open again.
    const bool hasValues = (v[0] != 0.0 || v[1] != 0.0 || v[2] != 0.0) && writable(v, 3, kMaxValue, 0.0);
    if (mgr->frames().empty() && !hasValues && route.getRibbonCablePartName().IsEmpty()) return;
    ordered_json o = ordered_json::object();
    if (!route.getRibbonCablePartName().IsEmpty()) o["part"] = toUtf8(route.getRibbonCablePartName().str());
    if (hasValues) o["values"] = numbers(v, 3);
    ordered_json frames = ordered_json::array();
    // In point order, so that a document saved twice is the same file.
    for (const auto& [point, f] : std::map<int, ribbonAxisFrame_s>(mgr->frames().begin(), mgr->frames().end())) {
        // A frame whose point has gone since (an undone route, a deleted
        // point) is dropped: the file would name a point it does not hold.
        if (!sgPointHandle(route.getRouteSketch(), point).isValid()) continue;
        const double axes[9] = {f.first.x(),  f.first.y(), f.first.z(), f.second.x(), f.second.y(),
                                f.second.z(), f.third.x(), f.third.y(), f.third.z()};
        // Neither is a frame with axes that are not numbers.
        if (!writable(axes, 9, 2.0, -2.0)) continue;
        ordered_json fo = {{"point", point}, {"axes", numbers(axes, 9)}};
        // Unlike the cable's own values, those of a frame may be negative, so the floor is the
        // negated bound. All-zero values are left out because a newly built frame starts with
        // zeros.
        if ((f.values[0] != 0.0 || f.values[1] != 0.0 || f.values[2] != 0.0) &&
            writable(f.values, 3, kMaxValue, -kMaxValue))
            fo["values"] = numbers(f.values, 3);
        if (mgr->isMarked(point)) fo["twisted"] = true;
        frames.push_back(std::move(fo));
    }
    if (!frames.empty()) o["frames"] = std::move(frames);
    // If the manager had frames but every one was dropped above, and there is no part name or
    // value, this still writes an empty object. The reader takes that as no part, zero values and
    // no frames.
    doc[kKey] = std::move(o);
}

bool readRibbonDocumentData(const json& doc, moFabricatedRoute_c* route, std::string* why) {
    if (!doc.contains(kKey)) return true;
    rtmoRibbonCableMgrBase_c* mgr = managerOf(route);
    if (!mgr) return documentFail(why, kSection, "only a ribbon route with a route sketch has a ribbon cable");
    const json& o = doc[kKey];
    if (!o.is_object()) return documentFail(why, kSection, "\"ribbonCable\" must be an object");
    CString part;
    if (o.contains("part")) {
        if (!o["part"].is_string() || o["part"].get<std::string>().size() > kMaxText)
            return documentFail(why, kSection, "\"part\" must be a short text");
        part = CString(fromUtf8(o["part"].get<std::string>()));
    }
    // Without the key the route is left alone, but once the key is there a missing part, values or
    // frames entry is an empty or zero one and replaces what the route had. The signs are tested
    // separately because a negative length can still lie within the bound.
    double values[3] = {0.0, 0.0, 0.0};
    if (o.contains("values") &&
        (!documentNumbers(o["values"], 3, kMaxValue, values) || values[0] < 0.0 || values[1] < 0.0 || values[2] < 0.0))
        return documentFail(why, kSection, "\"values\" must be three lengths");
    rtmoRibbonCableMgrBase_c::frames_t frames;
    std::set<int> twisted;
    if (o.contains("frames")) {
        const json& list = o["frames"];
        // The sketch cannot be null here, as managerOf has already checked it. Since a point may
        // have only one frame, a list longer than the number of point slots must be wrong and is
        // refused before any frame is read.
        sgSketch* sk = route->getRouteSketch();
        if (!list.is_array() || list.size() > static_cast<size_t>(sk->slotCount(sgEntHandle::typePoint)))
            return documentFail(why, kSection, "\"frames\" must be a list of at most one frame a sketch point");
        for (const json& f : list)
            if (!readFrame(f, sk, &frames, &twisted, why)) return false;
    }
    // Only a whole, good record changes the route.
    route->setRibbonCablePartName(part);
    route->setRibbonRouteDetails(values[0], values[1], values[2]);
    mgr->replaceFrames(frames, twisted);
    return true;
}
