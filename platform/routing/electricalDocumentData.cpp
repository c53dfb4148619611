/*
 * Moves the electrical part of a route document between JSON and the route: connector points, pin
 * points, values of single lines and the from-to list. The reader checks each entry and sets it on
 * the route at once, in a fixed order that ends with the from-to list, which comes from a file of
 * its own. The writer builds the same four entries from the route, and stores the list only as its
 * file name. Points and lines go by sketch index, so the data belongs to the sketch it was saved
 * with.
 */
#include "app/suFullPath.h"
#include "model/documentLimits.h"
#include "model/documentRead.h"
#include "routing/electricalDocumentData.h"
#include "routing/fromToListStream.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgEntHandle.h"
#include "sketch/sgSketch.h"
#include "win/files.h"

#include <nlohmann/json.hpp>

namespace {
// The same limit also caps the pins of one connector and the entries of "lineProperties".
constexpr size_t kMaxConnectors = kMaxDocumentConnectors;
constexpr size_t kMaxName = kMaxDocumentName;
}  // namespace

bool readElectricalRouteData(const nlohmann::json& data, moFabricatedRoute_c* route, const std::wstring& docPath,
                             std::string* why) {
    if (!route) return documentFail(why, "electrical data without a route");
    if (!data.is_object()) return documentFail(why, "\"electrical\" must be an object");
    // An unknown key refuses the data, so a new entry must be added to this test as well as to the
    // writer. Messages quote at most 40 bytes of a key.
    for (auto& item : data.items())
        if (item.key() != "connectors" && item.key() != "fromToList" && item.key() != "pins" &&
            item.key() != "lineProperties")
            return documentFail(why, "unknown electrical entry \"" + item.key().substr(0, 40) + "\"");
    if (data.contains("connectors")) {
        const nlohmann::json& c = data["connectors"];
        if (!c.is_object() || c.size() > kMaxConnectors) return documentFail(why, "\"connectors\" must be an object");
        for (auto& item : c.items()) {
            // The length is counted in UTF-8 bytes, before the conversion to wide text, so
            // accented letters use up more of it.
            if (item.key().empty() || item.key().size() > kMaxName) return documentFail(why, "bad connector name");
            // The type test comes first because get throws on a value that is no number. The
            // bounds 0 to 1000000 are tested as 64 bits, which makes the later cast to int exact.
            if (!item.value().is_number_integer() || item.value().get<int64_t>() < 0 ||
                item.value().get<int64_t>() > 1000000)
                return documentFail(why, "connector \"" + item.key().substr(0, 40) + "\" needs a sketch point");
            route->setConnectorPoint(CString(fromUtf8(item.key())), static_cast<int>(item.value().get<int64_t>()));
        }
    }
    // Pins with route points of their own: {"J1": {"1": 5, "2": 6}}.
    if (data.contains("pins")) {
        const nlohmann::json& pins = data["pins"];
        if (!pins.is_object() || pins.size() > kMaxConnectors) return documentFail(why, "\"pins\" must be an object");
        for (auto& conn : pins.items()) {
            // The value must itself be an object of pins. An empty one is accepted and sets
            // nothing.
            if (conn.key().empty() || conn.key().size() > kMaxName || !conn.value().is_object() ||
                conn.value().size() > kMaxConnectors)
                return documentFail(why, "bad pins of connector \"" + conn.key().substr(0, 40) + "\"");
            for (auto& pin : conn.value().items()) {
                if (pin.key().empty() || pin.key().size() > kMaxName || !pin.value().is_number_integer() ||
                    pin.value().get<int64_t>() < 0 || pin.value().get<int64_t>() > 1000000)
                    return documentFail(why, "pin \"" + pin.key().substr(0, 40) + "\" needs a sketch point");
                route->setConnectorPinPoint(CString(fromUtf8(conn.key())), CString(fromUtf8(pin.key())),
                                            static_cast<int>(pin.value().get<int64_t>()));
            }
        }
    }
    // Route values of single lines: [{"line": 0, "diameter": 0.004,
    // "routeString": "J1"}].
    if (data.contains("lineProperties")) {
        const nlohmann::json& list = data["lineProperties"];
        if (!list.is_array() || list.size() > kMaxConnectors)
            return documentFail(why, "\"lineProperties\" must be a list");
        for (const nlohmann::json& e : list) {
            if (!e.is_object() || !e.contains("line") || !e["line"].is_number_integer() ||
                e["line"].get<int64_t>() < 0 || e["line"].get<int64_t>() > 1000000)
                return documentFail(why, "a line property needs a line index");
            // A missing diameter is fine, but one that is given must lie from 0 to 10: 0.004
            // passes, and 4 mm written as 4000 does not. The negated comparison would refuse a NaN
            // as well.
            if (e.contains("diameter") && (!e["diameter"].is_number() || !(e["diameter"].get<double>() >= 0.0) ||
                                           e["diameter"].get<double>() > 10.0))
                return documentFail(why, "a line property's diameter must be a length in metres");
            if (e.contains("routeString") &&
                (!e["routeString"].is_string() || e["routeString"].get<std::string>().size() > kMaxName))
                return documentFail(why, "a line property's route string must be a short text");
            // Created only after the checks of this entry have passed, so none of the refusals
            // above has a property to free.
            auto* p = new moBaseRouteProperty_c();
            const int line = static_cast<int>(e["line"].get<int64_t>());
            p->setRouteSegmentId(static_cast<unsigned>(line) + 1);
            // Without a "diameter" the value is set to 0.0.
            p->setValue(moBaseRouteProperty_c::valDiameter, e.value("diameter", 0.0));
            if (e.contains("routeString"))
                p->setText(moBaseRouteProperty_c::txtRouteString,
                           CString(fromUtf8(e["routeString"].get<std::string>())));
            route->getPropertySketchMap()->setProperty(sgEntHandle::typeLine, line, p);
        }
    }
    if (data.contains("fromToList")) {
        if (!data["fromToList"].is_string()) return documentFail(why, "\"fromToList\" must be a file name");
        std::wstring file = fromUtf8(data["fromToList"].get<std::string>());
        // The empty test must come before the path test below, which looks at the first character.
        // A name with a colon or a leading backslash is used as it stands; another one gets the
        // document's folder put in front.
        if (file.empty() || file.size() > 260) return documentFail(why, "bad \"fromToList\" file name");
        // A relative path is taken from the document's folder.
        if (file.find(L':') == std::wstring::npos && file[0] != L'\\')
            file = suFullPath_c(CString(docPath)).getDirectory().str() + L"\\" + file;
        std::string bytes;
        if (!readFileBytes(file, bytes)) return documentFail(why, "from-to list " + toUtf8(file) + " cannot be read");
        // On a failed read the list is still this function's to delete. After a good one the
        // pointer goes to the route and is not freed here.
        auto* list = new fromToWireList_t;
        if (!fromToListStream_c::Read(bytes, list)) {
            delete list;
            return documentFail(why, "from-to list " + toUtf8(file) + " is not a from-to list");
        }
        route->setWireList(list, 1);
        // Keeps the name as the document gave it, not the full path built above, so a relative
        // name is saved as relative again and still works when the folder moves.
        route->setFromToListFile(CString(fromUtf8(data["fromToList"].get<std::string>())));
    }
    return true;
}

nlohmann::ordered_json electricalRouteDataToJson(const moFabricatedRoute_c& route) {
    using nlohmann::ordered_json;
    // Entries are added only when they have content, so an object that stays empty means the route
    // has no electrical data.
    ordered_json o = ordered_json::object();
    if (!route.connectorPoints().empty()) {
        ordered_json c = ordered_json::object();
        // The name written is what connectorRef gives for the key, not the map key itself.
        for (const auto& [key, point] : route.connectorPoints()) c[toUtf8(route.connectorRef(key).str())] = point;
        o["connectors"] = std::move(c);
    }
    if (const auto pins = route.pinPoints(); !pins.empty()) {
        ordered_json byConnector = ordered_json::object();
        for (const auto& [name, point] : pins) {
            // A pin's key joins connector and pin with a line break: "J1\n2" is cut at 2 and lands
            // as "2" inside "J1". Pins of one connector meet in the same inner object, which the
            // first of them creates.
            const size_t cut = name.find(L'\n');
            byConnector[toUtf8(name.substr(0, cut))][toUtf8(name.substr(cut + 1))] = point;
        }
        o["pins"] = std::move(byConnector);
    }
    // Lines with a route string of their own carry it and their diameter.
    if (const moPropertySketchMap_c* map = route.getPropertySketchMap(); map && route.getRouteSketch()) {
        ordered_json lines = ordered_json::array();
        sgSketch* sk = route.getRouteSketch();
        // Walks the slots by index, and a slot without a valid line is passed over without asking
        // the map. The index is what the reader takes as "line", so skipped slots must not shift
        // the numbers.
        for (int i = 0; i < sk->slotCount(sgEntHandle::typeLine); ++i) {
            sgEntHandle line(sk, i, sgEntHandle::typeLine);
            const moBaseRouteProperty_c* p = line.isValid() ? map->getProperty(&line) : nullptr;
            if (!p || p->text(moBaseRouteProperty_c::txtRouteString).IsEmpty()) continue;
            lines.push_back({{"line", i},
                             {"diameter", p->diameter()},
                             {"routeString", toUtf8(p->text(moBaseRouteProperty_c::txtRouteString).str())}});
        }
        if (!lines.empty()) o["lineProperties"] = std::move(lines);
    }
    if (!route.fromToListFile().IsEmpty()) o["fromToList"] = toUtf8(route.fromToListFile().str());
    // A default-made json is null, which a caller can tell apart from an object with entries.
    return o.empty() ? ordered_json() : o;
}
