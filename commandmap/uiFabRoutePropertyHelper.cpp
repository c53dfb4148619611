#include "commandmap/uiFabRoutePropertyHelper.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"

namespace {
int g_depth = 0;
}

uiFabRoutePropertyHelper_c::uiFabRoutePropertyHelper_c(moFabricatedRoute_c* route, uiAssemblyDoc_c* doc)
    : m_route(route), m_doc(doc) {
    ++g_depth;
}

uiFabRoutePropertyHelper_c::~uiFabRoutePropertyHelper_c() { --g_depth; }

int uiFabRoutePropertyHelper_c::depth() { return g_depth; }
void uiFabRoutePropertyHelper_c::raiseDepth() { ++g_depth; }
void uiFabRoutePropertyHelper_c::lowerDepth() { --g_depth; }

void uiFabRoutePropertyHelper_c::setPropsForConnPoints(moFabricatedRoute_c* route, uiAssemblyDoc_c*,
                                                       moFabRouteInLineFittingRef_c* fitting, int, int* changed,
                                                       int) {
    if (!route || !fitting || !fitting->getComponent() || g_depth != 1) return;
    if (!fitting->needsPropertyPass()) return;
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    // Without a default property there is nothing to apply: the fitting
    // keeps asking for its properties.
    if (!map || !map->getDefaultProperty()) return;
    fitting->setNeedsPropertyPass(0);
    map->update();
    if (changed) *changed = 1;
}

namespace {
bool containsText(const CString& hay, const CString& needle) { return !needle.IsEmpty() && hay.Find(needle) >= 0; }

// The digits at the end of an identifier's last comma-separated part.
CString trailingNumber(const CString& id) {
    int comma = id.ReverseFind(L',');
    CString tail = comma >= 0 ? id.Mid(comma + 1) : id;
    std::wstring digits;
    for (wchar_t c : tail.str())
        if (c >= L'0' && c <= L'9') digits += c;
    return CString(digits);
}

// The run of digits that starts at the first digit of the value.
CString scheduleNumber(const CString& value) {
    std::wstring out;
    const std::wstring& v = value.str();
    size_t at = v.find_first_of(L"1234567890");
    for (size_t i = at; at != std::wstring::npos && i < v.size() && v[i] >= L'0' && v[i] <= L'9'; ++i) out += v[i];
    return CString(out);
}
}  // namespace

int uiFabRoutePropertyHelper_c::chooseBendConfiguration(const std::vector<bendConfig_s>& configs,
                                                        const CString& wanted, const CString& currentBendConfig,
                                                        int sizeChanged, CString* chosen) {
    int found = 0;
    std::vector<const bendConfig_s*> candidates;
    // The schedule test works on a lower-case copy; the identifier itself
    // keeps its case for the rest of the scan.
    CString wantedLower = wanted;
    wantedLower.MakeLower();
    for (const bendConfig_s& c : configs) {
        if (c.value.IsEmpty()) continue;
        if (containsText(c.value, wanted) || containsText(wanted, c.value) || sizeChanged) {
            if (chosen) *chosen = c.name;
            found = 1;
            if (!sizeChanged || containsText(c.value, trailingNumber(wanted))) break;
            continue;
        }
        CString valueLower = c.value;
        valueLower.MakeLower();
        if (valueLower.Find(L"schedule") < 0 && valueLower.Find(L"sch") < 0) continue;
        CString number = scheduleNumber(c.value), a, b;
        a.Format(L"sch %s", number.GetString());
        b.Format(L"sch%s", number.GetString());
        if (!number.IsEmpty() && (containsText(wantedLower, a) || containsText(wantedLower, b))) candidates.push_back(&c);
    }
    if (found || candidates.empty()) return found;
    CString lookFor = currentBendConfig.CompareNoCase(wantedLower) == 0 ? currentBendConfig : wantedLower;
    for (const bendConfig_s* c : candidates)
        if (c->name.CompareNoCase(lookFor) == 0) {
            if (chosen) *chosen = c->name;
            return 1;
        }
    return 0;
}
