/*
 * Converts a route property record to JSON and back. The writer leaves out most fields that are
 * empty, zero or at their default, and the reader walks the keys it finds, sending each to its own
 * check and setter. Plain texts, switches and lengths are driven by three tables that both
 * directions share, while fields with a special range, shape or pairing are handled by name. The
 * reader refuses keys it does not know. It never resets fields that are absent, so the saved state
 * comes back in full only if the record it is given starts out with the defaults.
 */
#include "routing/routePropertyDocumentData.h"
#include "model/documentRead.h"
#include "routing/CableDataListStream.h"
#include "routing/moBaseRouteProperty.h"
#include "win/files.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {
constexpr size_t kMaxText = kMaxDocumentName;
// Model space is metres; no route value is bigger than a plant.
constexpr double kMaxLength = kMaxDocumentCoordinate;

// The position of a name is the index passed to value() and setValue(), so the order must match
// the value constants of moBaseRouteProperty_c. Swapping two names would load saved numbers into
// the wrong values. If valCount grows without a name being added here, the array still compiles
// but its last entry is null.
const char* const kValueNames[moBaseRouteProperty_c::valCount] = {
    "diameter", "wallThickness", "bendRadius", "secondRadius", "stubLength", "minLength", "maxLength", "weight"};

// Text fields of the record, with their getters and setters.
struct textField_s {
    // The same key is used for writing and for reading. Renaming one makes documents saved with
    // the old name fail to open, because the reader refuses unknown keys.
    const char* key;
    const CString& (moBaseRouteProperty_c::*get)() const;
    void (moBaseRouteProperty_c::*set)(const CString&);
};
const textField_s kTexts[] = {
    {"pipe", &moBaseRouteProperty_c::partFileName, &moBaseRouteProperty_c::setPartFileName},
    {"componentId", &moBaseRouteProperty_c::componentId, &moBaseRouteProperty_c::setComponentId},
    {"configuration", &moBaseRouteProperty_c::configurationName, &moBaseRouteProperty_c::setConfigurationName},
    {"elbowFolder", &moBaseRouteProperty_c::elbowFolder, &moBaseRouteProperty_c::setElbowFolder},
    {"couplingFolder", &moBaseRouteProperty_c::couplingFolder, &moBaseRouteProperty_c::setCouplingFolder},
    {"couplingPart", &moBaseRouteProperty_c::couplingPartFileName, &moBaseRouteProperty_c::setCouplingPartFileName},
    {"couplingConfiguration", &moBaseRouteProperty_c::couplingConfiguration,
     &moBaseRouteProperty_c::setCouplingConfiguration},
    {"bendPart", &moBaseRouteProperty_c::bendPartFileName, &moBaseRouteProperty_c::setBendPartFileName},
    {"bendConfiguration", &moBaseRouteProperty_c::bendConfiguration, &moBaseRouteProperty_c::setBendConfiguration},
    {"secondPart", &moBaseRouteProperty_c::secondPartFileName, &moBaseRouteProperty_c::setSecondPartFileName},
    {"secondConfiguration", &moBaseRouteProperty_c::secondPartConfiguration,
     &moBaseRouteProperty_c::setSecondPartConfiguration},
};

// Switches, with their getters and setters.
struct flagField_s {
    const char* key;
    // The getter returns an int but the document holds a boolean: any nonzero setting is written
    // as true and comes back as 1.
    int (moBaseRouteProperty_c::*get)() const;
    void (moBaseRouteProperty_c::*set)(int);
};
const flagField_s kFlags[] = {
    {"stockLengths", &moBaseRouteProperty_c::usesStockLength, &moBaseRouteProperty_c::setUsesStockLength},
    {"bendRadiusNominal", &moBaseRouteProperty_c::isBendRadiusNominalSize,
     &moBaseRouteProperty_c::setBendRadiusNominalSize},
    {"useSecondPart", &moBaseRouteProperty_c::usesSecondPart, &moBaseRouteProperty_c::setUsesSecondPart},
    {"flexible", &moBaseRouteProperty_c::isFlexible, &moBaseRouteProperty_c::setFlexible},
    {"diameterOwn", &moBaseRouteProperty_c::isDiameterOwn, &moBaseRouteProperty_c::setDiameterOwn},
};

// Lengths besides the values.
struct lengthField_s {
    const char* key;
    double (moBaseRouteProperty_c::*get)() const;
    void (moBaseRouteProperty_c::*set)(double);
};
const lengthField_s kLengths[] = {
    {"nominalSize", &moBaseRouteProperty_c::nominalSize, &moBaseRouteProperty_c::setNominalSize},
    {"innerDiameter", &moBaseRouteProperty_c::innerDiameter, &moBaseRouteProperty_c::setInnerDiameter},
    {"minBendRadius", &moBaseRouteProperty_c::minBendRadius, &moBaseRouteProperty_c::setMinBendRadius},
    {"couplingLength", &moBaseRouteProperty_c::couplingLength, &moBaseRouteProperty_c::setCouplingLength},
};

// For lengths that cannot be negative; zero is accepted. *out is written only after both checks,
// so a refused number leaves it as it was.
bool readLength(const json& v, const std::string& what, double* out, std::string* why) {
    double d = 0.0;
    if (!v.is_number()) return documentFail(why, what + " must be a number");
    if (!documentNumber(v, kMaxLength, &d) || d < 0) return documentFail(why, what + " out of range");
    *out = d;
    return true;
}

// Both limits are inclusive. They must fit in an int, since the 64-bit result is narrowed to one
// after the range check.
bool readInt(const json& v, const std::string& what, int64_t lo, int64_t hi, int* out, std::string* why) {
    int64_t i = 0;
    if (!documentInt(v, lo, hi, &i))
        return documentFail(why,
                            what + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    *out = static_cast<int>(i);
    return true;
}
}  // namespace

ordered_json routePropertyToJson(const moBaseRouteProperty_c& p) {
    // Supplies the default bend kind and colour. These two are compared with a newly built record
    // instead of with zero, so a changed default would also change what a document without the key
    // means.
    const moBaseRouteProperty_c fresh;
    ordered_json o = ordered_json::object();
    o["routeType"] = p.routeType();
    o["subType"] = p.subType();
    ordered_json values = ordered_json::object();
    // Diameter, bend radius and stub length are written even when they are zero; the other values
    // only when they are not. For those, a missing key leaves the reader's record as it was.
    for (int i = 0; i < moBaseRouteProperty_c::valCount; ++i)
        if (p.value(i) != 0.0 || i == moBaseRouteProperty_c::valDiameter || i == moBaseRouteProperty_c::valBendRadius ||
            i == moBaseRouteProperty_c::valStubLength)
            values[kValueNames[i]] = p.value(i);
    o["values"] = std::move(values);
    if (!p.text(moBaseRouteProperty_c::txtSpecName).IsEmpty())
        o["spec"] = toUtf8(p.text(moBaseRouteProperty_c::txtSpecName).str());
    if (!p.text(moBaseRouteProperty_c::txtRouteString).IsEmpty())
        o["routeString"] = toUtf8(p.text(moBaseRouteProperty_c::txtRouteString).str());
    for (const textField_s& f : kTexts)
        if (!(p.*f.get)().IsEmpty()) o[f.key] = toUtf8((p.*f.get)().str());
    for (const flagField_s& f : kFlags)
        if ((p.*f.get)()) o[f.key] = true;
    if (p.bendKind() != fresh.bendKind()) o["bendKind"] = p.bendKind();
    for (const lengthField_s& f : kLengths)
        if ((p.*f.get)() != 0.0) o[f.key] = (p.*f.get)();
    // Text and switch are separate: an override that is turned off keeps its text in the document.
    // One that is on with no text is written as an empty string together with "overrideOn".
    if (!p.overrideText().IsEmpty() || p.isOverrideOn()) {
        o["override"] = toUtf8(p.overrideText().str());
        if (p.isOverrideOn()) o["overrideOn"] = true;
    }
    if (p.colour() != fresh.colour()) o["colour"] = p.colour();
    // The two sides are stored as one pair, so one nonzero side is enough to write both: a width
    // of 0.1 with no height gives [0.1, 0].
    if (p.sectionWidth() != 0.0 || p.sectionHeight() != 0.0)
        o["section"] = ordered_json::array({p.sectionWidth(), p.sectionHeight()});
    if (p.ductingKind()) o["ductingKind"] = p.ductingKind();
    if (p.weldGapSetting()) o["weldGapSetting"] = p.weldGapSetting();
    if (p.extraLength() != 0.0) o["extraLength"] = p.extraLength();
    if (p.getRibbonConductorCount()) o["ribbonConductors"] = p.getRibbonConductorCount();
    return o;
}

// Each field is set as soon as it has passed its check. When this returns false, *p may therefore
// already hold the fields that came before the bad one, so a caller that needs the old record must
// read into a copy. Missing keys are no error.
bool routePropertyFromJson(const json& j, moBaseRouteProperty_c* p, std::string* why) {
    if (!j.is_object()) return documentFail(why, "\"routeProperty\" must be an object");
    for (auto& item : j.items()) {
        const std::string& k = item.key();
        const json& v = item.value();
        // The key comes from the document and may be of any length, so only its first 40 bytes go
        // into the message.
        const std::string what = "route property \"" + k.substr(0, 40) + "\"";
        int n = 0;
        if (k == "routeType" || k == "subType") {
            if (!readInt(v, what, -1, 1000, &n, why)) return false;
            k == "routeType" ? p->setRouteType(n) : p->setSubType(n);
            continue;
        }
        if (k == "values") {
            if (!v.is_object()) return documentFail(why, what + " must be an object");
            // Finds the index for each name by searching kValueNames. The index stays -1 for a
            // name that is not in the list, and that refuses the whole record.
            for (auto& value : v.items()) {
                int which = -1;
                for (int i = 0; i < moBaseRouteProperty_c::valCount; ++i)
                    if (value.key() == kValueNames[i]) which = i;
                if (which < 0) return documentFail(why, "unknown route value \"" + value.key().substr(0, 40) + "\"");
                double x = 0;
                if (!readLength(value.value(), "route value \"" + value.key() + "\"", &x, why)) return false;
                p->setValue(which, x);
            }
            continue;
        }
        // These three have setters of their own shape, so they are not in kTexts. An override is
        // set through one call that takes text and switch together. Reading the text therefore
        // passes on the current switch, and "overrideOn" below passes on the current text, so the
        // two keys give the same result in either order.
        if (k == "spec" || k == "routeString" || k == "override") {
            if (!v.is_string() || v.get<std::string>().size() > kMaxText)
                return documentFail(why, what + " must be a short string");
            CString text(fromUtf8(v.get<std::string>()));
            if (k == "spec") p->setText(moBaseRouteProperty_c::txtSpecName, text);
            else if (k == "routeString") p->setText(moBaseRouteProperty_c::txtRouteString, text);
            else p->setOverride(text, p->isOverrideOn());
            continue;
        }
        if (k == "overrideOn") {
            if (!v.is_boolean()) return documentFail(why, what + " must be true or false");
            p->setOverride(p->overrideText(), v.get<bool>() ? 1 : 0);
            continue;
        }
        // A ribbon cable's conductors: as many as a connector has ways.
        if (k == "ribbonConductors") {
            if (!readInt(v, what, 1, kMaxRibbonConductors, &n, why)) return false;
            p->setRibbonConductorCount(n);
            continue;
        }
        if (k == "bendKind" || k == "ductingKind" || k == "weldGapSetting") {
            // Bend kinds run from 0 to 2, the other two settings from 0 to 1000, so a 3 is refused
            // as a bend kind but accepted as a ducting kind.
            if (!readInt(v, what, 0, k == "bendKind" ? 2 : 1000, &n, why)) return false;
            if (k == "bendKind") p->setBendKind(n);
            else if (k == "ductingKind") p->setDuctingKind(n);
            else p->setWeldGapSetting(n);
            continue;
        }
        // A segment's extra length may be negative (a pipe cut shorter).
        if (k == "extraLength") {
            // Does its own check because readLength refuses anything below zero. Here -0.05 is
            // valid, and the bound applies to the size without its sign.
            if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > kMaxLength)
                return documentFail(why, what + " must be a length in metres");
            p->setExtraLength(v.get<double>());
            continue;
        }
        if (k == "colour") {
            // Takes only a non-negative whole number of at most 32 bits, so that the cast to
            // unsigned long keeps its value even where that type is 32 bits wide.
            if (!v.is_number_unsigned() || v.get<uint64_t>() > 0xFFFFFFFFu)
                return documentFail(why, what + " must be a colour");
            p->setColour(static_cast<unsigned long>(v.get<uint64_t>()));
            continue;
        }
        if (k == "section") {
            double w = 0, h = 0;
            // The size is tested first, so v[0] and v[1] are reached only when both exist.
            if (!v.is_array() || v.size() != 2 || !readLength(v[0], what, &w, why) || !readLength(v[1], what, &h, why))
                return documentFail(why, what + " must be [width, height] in metres");
            p->setSection(w, h);
            continue;
        }
        // Whatever was not handled by name above is looked up in the three tables. A table entry
        // whose key equals one of the names above would be written but never read here, since
        // those branches continue the loop first. Adding an entry to a table is enough to have the
        // field both saved and restored.
        bool known = false;
        for (const textField_s& f : kTexts)
            if (k == f.key) {
                if (!v.is_string() || v.get<std::string>().size() > kMaxText)
                    return documentFail(why, what + " must be a short string");
                (p->*f.set)(CString(fromUtf8(v.get<std::string>())));
                known = true;
            }
        for (const flagField_s& f : kFlags)
            if (k == f.key) {
                if (!v.is_boolean()) return documentFail(why, what + " must be true or false");
                (p->*f.set)(v.get<bool>() ? 1 : 0);
                known = true;
            }
        for (const lengthField_s& f : kLengths)
            if (k == f.key) {
                double x = 0;
                if (!readLength(v, what, &x, why)) return false;
                (p->*f.set)(x);
                known = true;
            }
        if (!known) return documentFail(why, "unknown " + what);
    }
    return true;
}
