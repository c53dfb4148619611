#include "model/moBaseConfiguration.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"

#include <cmath>
#include <cwchar>

namespace {
const moConfigurationMgr_c::configuration_s* configOf(const moModel_c* model, int index) {
    const moConfigurationMgr_c* mgr = model ? model->configurationMgr() : nullptr;
    return mgr ? mgr->getConfiguration(index) : nullptr;
}
}  // namespace

int moBaseConfiguration_c::isValid() const {
    return configOf(m_model, m_index) ? 1 : 0;
}

CString moBaseConfiguration_c::getName() const {
    const auto* c = configOf(m_model, m_index);
    return c ? c->name : CString();
}

moModel_c* moBaseConfiguration_c::getModel() const {
    if (!isValid()) return nullptr;
    return m_opened || m_model->configurationMgr()->getActiveIndex() == m_index ? m_model : nullptr;
}

int moBaseConfiguration_c::openModel() {
    if (!isValid()) return 0;
    m_opened = true;
    return 1;
}

int moBaseConfiguration_c::getProperty(const CString& name, CString* value) const {
    const auto* c = configOf(m_model, m_index);
    if (!c || name.IsEmpty()) return 0;
    if (m_model->configurationMgr()->getConfigProperty(c->name, name, value)) return 1;
    return m_model->getCustomProperty(name, value);
}

const std::map<std::wstring, std::wstring>* moBaseConfiguration_c::configProperties() const {
    const auto* c = configOf(m_model, m_index);
    return c ? &c->properties : nullptr;
}

const std::map<std::wstring, std::wstring>* moBaseConfiguration_c::modelProperties() const {
    return m_model ? &m_model->customProperties() : nullptr;
}

int moBaseConfiguration_c::getValueOfConfigurableParam(const CString& name, CString* value) const {
    return isValid() ? m_model->configurationMgr()->getConfigParameter(m_index, name, value) : 0;
}

moPartConfigObject_c moBaseConfiguration_c::getObject(const CString& featureName) const {
    return moPartConfigObject_c(this, featureName);
}

int moPartConfigObject_c::getValueOfDimension(const CString& name, double* value) const {
    CString text;
    if (!m_config || name.IsEmpty() || !m_config->getValueOfConfigurableParam(name + L"@" + m_feature, &text)) return 0;
    const wchar_t* start = text.GetString();
    wchar_t* end = nullptr;
    const double v = std::wcstod(start, &end);
    if (end == start || !std::isfinite(v)) return 0;
    if (value) *value = v;
    return 1;
}
