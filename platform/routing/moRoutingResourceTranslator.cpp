/*
 * Matches feature names against a fixed table of routing strings and reads dimension values,
 * either from a model's profile features or from the text properties of a configuration. Name
 * matching, the feature look-up and the composed names all take their strings from getString. The
 * property reader has a numbering of its own: 35 is "Diameter" as a string id but "Width" as a
 * dimension number, so the two must not be mixed.
 */
#include "routing/moRoutingResourceTranslator.h"
#include "model/moBaseConfiguration.h"
#include "model/moModel.h"
#include "model/moProfileFeature.h"
#include "routing/moRouteLibrary.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

CString moRoutingResourceTranslator_c::getString(int id) {
    switch (id) {
    case 8: return CString(L"ElbowArc");
    case 9: return CString(L"Angle");
    case 10: return CString(L"Radius");
    case 14: return CString(L"Alignment");
    // A connection point's route diameter (and its older name), the size
    // of the route through a part (at its route point) and the features
    // that carry them.
    case 35: return CString(L"Diameter");
    case 36: return CString(L"Size");
    case 42: return CString(L"OD");
    case 43: return CString(L"RoutePoint");
    case 58: return CString(L"CPoint");
    default: return CString();
    }
}

// A prefix match without regard to case, where the rest of the name must be digits: "cpoint12"
// matches 58, "CPointA" does not. An id without a string is refused first, since an empty prefix
// would match a name made of digits alone.
int moRoutingResourceTranslator_c::matchString(const CString& name, int id) {
    const std::wstring s = getString(id).str(), n = name.str();
    if (s.empty() || n.size() < s.size()) return 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::towlower(n[i]) != std::towlower(s[i])) return 0;
    for (size_t i = s.size(); i < n.size(); ++i)
        if (!std::iswdigit(n[i])) return 0;
    return 1;
}

int moRoutingResourceTranslator_c::getValueOfDimension(const moModel_c* model, const CString& config, int dimId,
                                                       int featureId, double* value) {
    if (!model) return 0;
    int found = 0;
    // The loop goes on after a hit so that a later feature overwrites the value. Each read goes
    // into a local first, so a feature that lacks the dimension leaves *value as it was.
    for (const moProfileFeature_c* f : model->getProfileFeatures()) {
        double v = 0.0;
        if (!f || !matchString(f->getName(), featureId) || !f->getDimension(getString(dimId), config, &v)) continue;
        if (value) *value = v;
        found = 1;
    }
    return found;
}

namespace {
const wchar_t* dimensionName(int dimension) {
    switch (dimension) {
    case 1: return L"Inside Diameter";
    case 2: return L"Outside Diameter";
    case 4: return L"Nominal Size";
    case 10: return L"Bend Radius";
    case 35: return L"Width";
    case 36: return L"Height";
    default: return nullptr;
    }
}
}  // namespace

int moRoutingResourceTranslator_c::getValueOfDimension(const std::map<std::wstring, std::wstring>& props, int dimension,
                                                       int kind, double* value) {
    const wchar_t* name = dimensionName(dimension);
    if (!name) return 0;
    const std::wstring text = moRouteLibrary_c::text(props, name).str();
    // A nominal size is written with its designation ("NPS 2"): the number
    // is the first one in the text.
    size_t at = 0;
    // For "NPS 2" the search stops at index 4 and the conversion below starts at the "2". Other
    // kinds start at the beginning of the text, so a leading word makes them fail.
    if (kind == kindNominalSize) {
        at = text.find_first_of(L"0123456789.");
        if (at == std::wstring::npos) return 0;
    }
    const wchar_t* start = text.c_str() + at;
    wchar_t* end = nullptr;
    const double v = std::wcstod(start, &end);
    // No character consumed means no number; infinity and NaN are refused too. Text after the
    // number is let through.
    if (end == start || !std::isfinite(v)) return 0;
    // Inches to metres for a nominal size: 2 becomes 0.0508.
    if (value) *value = kind == kindNominalSize ? v * 0.0254 : v;
    return 1;
}

int moRoutingResourceTranslator_c::getValueOfDimension(const moBaseConfiguration_c& config, int dimension, int kind,
                                                       double* value) {
    const auto* own = config.configProperties();
    const auto* part = config.modelProperties();
    // The part's properties are also tried when the configuration has the property but its text is
    // no number. A failed first read has not touched *value.
    return (own && getValueOfDimension(*own, dimension, kind, value)) ||
                   (part && getValueOfDimension(*part, dimension, kind, value))
               ? 1
               : 0;
}

int moRoutingResourceTranslator_c::findRoutingStringEnumAndSequenceString(const CString& name, int* kind,
                                                                          CString* sequence) {
    // This list repeats the ids of getString and has to grow with it. No string here is another
    // one plus digits, so the order does not change the result.
    static const int kinds[] = {8, 9, 10, 14, 35, 36, 42, 43, 58};
    for (int k : kinds) {
        if (!matchString(name, k)) continue;
        if (kind) *kind = k;
        // The match compares character by character, so the string's length is also the length of
        // the matched part. A bare "CPoint" gives an empty sequence.
        if (sequence) *sequence = CString(name.str().substr(getString(k).str().size()).c_str());
        return 1;
    }
    return 0;
}

CString moRoutingResourceTranslator_c::getCorrespondingString(int dimKind, int featureKind, const CString& sequence) {
    const CString dim = getString(dimKind), feature = getString(featureKind);
    if (dim.IsEmpty() || feature.IsEmpty()) return CString();
    return CString((dim.str() + L"@" + feature.str() + sequence.str()).c_str());
}
