/*
 * Reads the text properties "ComponentType" and "ClampDiameter" to tell whether a part is a clip
 * and which of its configurations are wide enough for the diameter given at construction. Both
 * methods turn the text into metres with clampDiameter and let a configuration's own non-empty
 * value win over the part's.
 */
#include "routing/moClipDiameterSpecification.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"

#include <cwchar>
#include <string>

namespace {
// "10 mm" in metres; a plain number is metres. -1 when unreadable.
double clampDiameter(const CString& text) {
    const std::wstring s = text.str();
    wchar_t* end = nullptr;
    const double v = std::wcstod(s.c_str(), &end);
    if (end == s.c_str()) return -1.0;
    // "10 mm" gives 10 / 1000 = 0.01, the same as a plain "0.01".
    return s.find(L"mm") != std::wstring::npos ? v / 1000.0 : v;
}
}  // namespace

int moClipDiameterSpecification_c::getMatchingConfigs(const moModel_c* model, const moConfigurationMgr_c* mgr,
                                                      std::vector<CString>* out) const {
    if (!model) return 0;
    const CString key(L"ClampDiameter");
    CString own;
    model->getCustomProperty(key, &own);
    int n = 0;
    auto match = [&](const CString& config, const CString& text) {
        const double d = clampDiameter(text);
        // The 1e-9 m of slack keeps a clamp that equals the diameter from failing on rounding.
        if (d < 0.0 || d + 1e-9 < m_diameter) return;
        if (out) out->push_back(config);
        ++n;
    };
    if (!mgr || mgr->count() == 0) {
        match(CString(), own);
        return n;
    }
    for (int i = 0; i < mgr->count(); ++i) {
        const CString name = mgr->getConfiguration(i)->name;
        CString text;
        // An empty text counts as not set, so the part's own value is used.
        if (!mgr->getConfigProperty(name, key, &text) || text.IsEmpty()) text = own;
        match(name, text);
    }
    return n;
}

int moClipDiameterSpecification_c::iIsClipModel(const moModel_c* model) const {
    if (!model) return 0;
    const moConfigurationMgr_c* mgr = model->configurationMgr();
    const CString current = mgr ? mgr->getActiveName() : CString();
    auto value = [&](const wchar_t* key) {
        CString v;
        if (mgr && !current.IsEmpty() && mgr->getConfigProperty(current, CString(key), &v) && !v.IsEmpty()) return v;
        v = CString();
        model->getCustomProperty(CString(key), &v);
        return v;
    };
    // A zero or unreadable diameter makes the answer 0.
    return value(L"ComponentType").CompareNoCase(L"Clip") == 0 && clampDiameter(value(L"ClampDiameter")) > 0.0 ? 1 : 0;
}
