/*
 * Answers questions about one configuration by looking its record up in the manager on each call,
 * so a handle keeps only two pointers, an index and its own opened flag. Calls that need the
 * record check isValid first and answer 0 or null without one. Property reads can fall back from
 * the configuration to the model, while dimension reads fetch a configurable parameter and parse
 * its text as a number.
 */
#include "model/moBaseConfiguration.h"
#include "log/hostLog.h"
#include "model/moConfigurationMgr.h"
#include "model/moMaterialMgr.h"
#include "model/moModel.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string_view>

moBaseConfiguration_c::moBaseConfiguration_c(moModel_c* model, int index)
    : m_model(model), m_mgr(model ? model->configurationMgr() : nullptr), m_index(index) {}

moModel_c* moBaseConfiguration_c::getModel() const {
    if (!isValid() || !m_model) return nullptr;
    // Only this handle's own opened flag or being active counts here; hasOpenedModel also accepts
    // the manager's flag, so it can answer 1 where this gives null.
    return m_opened || m_mgr->getActiveIndex() == m_index ? m_model : nullptr;
}

int moBaseConfiguration_c::convertToFamilyMember() {
    if (!isValid()) return 0;
    // A copy, because the name is still needed for the log after the manager has changed the
    // record.
    const CString name = record()->name;
    // Clears one bit and keeps the rest: flags 0x21 become 0x01.
    m_mgr->setConfigFlags(name, record()->flags & ~kFlagNotFamilyMember);
    hostLog_c::get().addW(L"configuration " + name.str() + L" made a family member");
    return 1;
}

int moBaseConfiguration_c::openModel() {
    if (!isValid() || !m_model) return 0;
    m_opened = true;
    m_mgr->setModelOpened(m_index, 1);
    return 1;
}

int moBaseConfiguration_c::hasOpenedModel() const {
    return isValid() && (m_opened || record()->modelOpened || m_mgr->getActiveIndex() == m_index) ? 1 : 0;
}

int moBaseConfiguration_c::releaseModel() {
    // The active configuration counts as opened, so releasing it answers 1 and getModel still
    // finds its model afterwards.
    if (!hasOpenedModel()) return 0;
    m_opened = false;
    m_mgr->setModelOpened(m_index, 0);
    hostLog_c::get().addW(L"configuration " + record()->name.str() + L" model released");
    return 1;
}

int moBaseConfiguration_c::getProperty(const CString& name, CString* value) const {
    if (!isValid() || name.IsEmpty()) return 0;
    if (m_mgr->getConfigProperty(record()->name, name, value)) return 1;
    return m_model ? m_model->getCustomProperty(name, value) : 0;
}

int moBaseConfiguration_c::getCustomProperty(const CString& name, CString* value, const CString& unevaluated) const {
    if (!isValid() || name.IsEmpty() || !value) return 0;
    if (!m_mgr->getConfigProperty(record()->name, name, value)) return 0;
    // The property exists even when its text is the unevaluated mark, so the answer stays 1 with
    // an empty value.
    if (readsUnevaluated(value->str(), unevaluated)) value->Empty();
    return 1;
}

bool moBaseConfiguration_c::readsUnevaluated(const std::wstring& value, const CString& unevaluated) {
    auto trimmed = [](std::wstring_view t) {
        const size_t b = t.find_first_not_of(L" \t\r\n");
        // All-blank text leaves here, since substr from npos would throw.
        if (b == std::wstring_view::npos) return std::wstring_view();
        return t.substr(b, t.find_last_not_of(L" \t\r\n") - b + 1);
    };
    const std::wstring_view v = trimmed(value), mark = trimmed(unevaluated.str());
    // Equal lengths keep mark[i] in range in the loop below.
    if (mark.empty() || v.size() != mark.size()) return false;
    for (size_t i = 0; i < v.size(); ++i)
        if (std::towlower(v[i]) != std::towlower(mark[i])) return false;
    return true;
}

const std::map<std::wstring, std::wstring>* moBaseConfiguration_c::configProperties() const {
    return isValid() ? &record()->properties : nullptr;
}

const std::map<std::wstring, std::wstring>* moBaseConfiguration_c::modelProperties() const {
    return m_model ? &m_model->customProperties() : nullptr;
}

int moBaseConfiguration_c::getValueOfConfigurableParam(const CString& name, CString* value) const {
    return isValid() ? m_mgr->getConfigParameter(m_index, name, value) : 0;
}

moPartConfigObject_c moBaseConfiguration_c::getObject(const CString& featureName) const {
    // The object is handed this handle's address and reads through it, so the handle must outlive
    // it.
    return moPartConfigObject_c(this, featureName);
}

namespace {
// A dimension's parameter text as a number (the number it starts with).
int dimensionValue(const CString& text, double* value) {
    const wchar_t* start = text.GetString();
    wchar_t* end = nullptr;
    const double v = std::wcstod(start, &end);
    // Text with no leading number leaves end at start and is refused, as is "inf"; "12.5mm" gives
    // 12.5.
    if (end == start || !std::isfinite(v)) return 0;
    if (value) *value = v;
    return 1;
}
}  // namespace

int moPartConfigObject_c::getValueOfDimension(const CString& name, double* value) const {
    CString text;
    // Name "Diameter" on feature "CPoint1" asks for "Diameter@CPoint1".
    if (!m_config || name.IsEmpty() || !m_config->getValueOfConfigurableParam(name + L"@" + m_feature, &text)) return 0;
    return dimensionValue(text, value);
}

int moBaseConfiguration_c::getValueOfDimension(const CString& fullName, double* value) const {
    const std::wstring& n = fullName.str();
    const size_t at = n.find(L'@');
    // Both sides of the first @ must have text: "@CPoint1" and "Diameter@" answer 0.
    if (at == std::wstring::npos || at == 0 || at + 1 == n.size()) return 0;
    // The feature's view would ask for "name@feature", the full name itself:
    // asked at once, without taking the name apart and putting it together.
    CString text;
    if (!getValueOfConfigurableParam(fullName, &text)) return 0;
    return dimensionValue(text, value);
}

void moBaseConfiguration_c::applySelectedReferences(moMaterialMgr_c* materials) const {
    if (isValid() && materials) materials->referencesApplied(record()->name);
}
