#include "ui/uoSelectedObj.h"
#include "model/moCompRefAxis.h"
#include "model/moRefWrapper.h"
#include "sketch/sgEntHandle.h"
#include "ui/uoHighLightColorData.h"

IMPLEMENT_DYNAMIC(uoSelectedObj_c, CObject)

sgEntHandle* uoSelectedObj_c::getSketchEntity() const {
    if (!isSketchItem() || !m_object || !m_object->IsKindOf(RUNTIME_CLASS(sgEntHandle))) return nullptr;
    return static_cast<sgEntHandle*>(m_object);
}

uoSelectedObj_c* uoSelectedObj_c::clone() const {
    auto* c = new uoSelectedObj_c(m_type, m_object, m_view);
    c->setComponents(m_locale, m_edit);
    if (m_special) c->setSpecialHighLightData(m_special->clone());
    return c;
}

int uoSelectedObj_c::getHighlightColour() const {
    if (!m_special || !m_special->IsKindOf(RUNTIME_CLASS(uoHighLightColorData_c))) return -1;
    return static_cast<int>(static_cast<const uoHighLightColorData_c*>(m_special.get())->getColor());
}

moRefWrapper_c* uoSelectedObj_c::makeSketchExtRef() const {
    // A component's axis: the sketch refers to it through its component.
    if (!m_object || !m_object->IsKindOf(RUNTIME_CLASS(moCompRefAxis_c))) return nullptr;
    const auto* axis = static_cast<const moCompRefAxis_c*>(m_object);
    if (!axis->getComponent()) return nullptr;
    return new moSketchExtRef_w(axis->getComponent(), moRefWrapper_c::kindAxis, axis->getName());
}
