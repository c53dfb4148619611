/*
 * Keeps a sketch feature's dimension values in a map by configuration, then by name. Both keys are
 * lower-cased on writing and on reading, so "D1" and "d1" share one value.
 */
#include "model/moProfileFeature.h"
#include "sketch/sgSketch.h"

#include <cwctype>

IMPLEMENT_DYNAMIC(moProfileFeature_c, CObject)

namespace {
std::wstring lower(const CString& s) {
    std::wstring w = s.str();
    for (auto& c : w) c = static_cast<wchar_t>(std::towlower(c));
    return w;
}
}  // namespace

moProfileFeature_c::moProfileFeature_c(const CString& name) : m_name(name), m_sketch(std::make_unique<sgSketch>()) {}

moProfileFeature_c::~moProfileFeature_c() = default;

void moProfileFeature_c::setDimension(const CString& name, double value, const CString& config) {
    m_dims[lower(config)][lower(name)] = value;
}

int moProfileFeature_c::getDimension(const CString& name, const CString& config, double* value) const {
    // The empty key comes second as the fallback: a configuration that exists but lacks this name
    // still gets the feature's own value.
    for (const std::wstring& c : {lower(config), std::wstring()}) {
        auto set = m_dims.find(c);
        if (set == m_dims.end()) continue;
        auto v = set->second.find(lower(name));
        if (v == set->second.end()) continue;
        if (value) *value = v->second;
        return 1;
    }
    return 0;
}
