#pragma once

// What the piping component file writer's sections share: the component
// and port queries every record makes, and the names of the attribute
// properties. Internal to the writer's own files.

#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSketch.h"

#include <algorithm>
#include <cwctype>
#include <span>
#include <string>
#include <vector>

namespace pcfWriterParts {

// A component with a model that does not say it is unresolved.
inline bool isResolved(const moComponent_c* comp) {
    const moModel_c* model = comp ? comp->getModel(0) : nullptr;
    return model && !model->isUnresolvedComponent();
}

// The type of a pipe's material entry, made once rather than per pipe.
inline const CString& pipeType() {
    static const CString type(L"PIPE");
    return type;
}

// A property name as the models keep it (lower case), into a buffer that
// is reused from one look-up to the next.
inline void lowerInto(std::wstring& out, const wchar_t* name) {
    out.clear();
    for (; *name; ++name) {
        const wchar_t c = *name;
        out += c < 0x80 ? (c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c)
                        : static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
}

inline const std::wstring kAttributePrefix = L"isogenattribute";
inline constexpr int kAttributeCount = 99;

// The index of a component attribute property ("isogenattribute7" gives 7),
// -1 for any other name. Names are in lower case.
inline int attributeIndex(const std::wstring& name) {
    const std::wstring& prefix = kAttributePrefix;
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 2 || name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    int n = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < L'0' || name[i] > L'9') return -1;
        n = n * 10 + (name[i] - L'0');
    }
    // "IsogenAttribute%d" never has a leading zero.
    if (name.size() == prefix.size() + 2 && name[prefix.size()] == L'0') return -1;
    return n < kAttributeCount ? n : -1;
}

// A component's valid connection points (ports) and route points, in the
// model's order.
struct ports_s {
    std::span<moConnectionPoint_c* const> ports;
    std::span<moRoutePoint_c* const> routePoints;
    // The lists themselves when the model's have entries to leave out;
    // else the spans show the model's own, which nothing changes while the
    // file is written.
    std::vector<moConnectionPoint_c*> keptPorts;
    std::vector<moRoutePoint_c*> keptRoutePoints;
    // A move keeps the lists' storage, and so what the spans show; a copy
    // would not.
    ports_s() = default;
    ports_s(ports_s&&) = default;
    ports_s(const ports_s&) = delete;
    ports_s& operator=(const ports_s&) = delete;
};

inline ports_s listPorts(moModel_c* model) {
    ports_s p;
    if (!model) return p;
    const auto& cps = model->getConnectionPoints();
    if (std::all_of(cps.begin(), cps.end(), [](moConnectionPoint_c* cp) { return cp && !cp->isSuppressed(); })) {
        p.ports = cps;
    } else {
        for (moConnectionPoint_c* cp : cps)
            if (cp && !cp->isSuppressed()) p.keptPorts.push_back(cp);
        p.ports = p.keptPorts;
    }
    const auto& rps = model->getRoutePoints();
    if (std::find(rps.begin(), rps.end(), nullptr) == rps.end()) {
        p.routePoints = rps;
    } else {
        for (moRoutePoint_c* rp : rps)
            if (rp) p.keptRoutePoints.push_back(rp);
        p.routePoints = p.keptRoutePoints;
    }
    return p;
}

inline double lineDiameter(moFabricatedRoute_c* route, const sgEntHandle* line) {
    double d = 0.0;
    if (route && line && line->isValid()) route->getLineValue(line, moBaseRouteProperty_c::valDiameter, &d);
    return d;
}

}  // namespace pcfWriterParts
