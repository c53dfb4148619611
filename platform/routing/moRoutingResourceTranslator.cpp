#include "routing/moRoutingResourceTranslator.h"
#include "model/moModel.h"
#include "model/moProfileFeature.h"

#include <cwctype>

CString moRoutingResourceTranslator_c::getString(int id) {
    switch (id) {
    case 8: return CString(L"ElbowArc");
    case 9: return CString(L"Angle");
    case 10: return CString(L"Radius");
    case 14: return CString(L"Alignment");
    default: return CString();
    }
}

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
    for (const moProfileFeature_c* f : model->getProfileFeatures()) {
        double v = 0.0;
        if (!f || !matchString(f->getName(), featureId) || !f->getDimension(getString(dimId), config, &v)) continue;
        if (value) *value = v;
        found = 1;
    }
    return found;
}
