#include "ui/uoSelectedObj.h"
#include "sketch/sgEntHandle.h"

IMPLEMENT_DYNAMIC(uoSelectedObj_c, CObject)

sgEntHandle* uoSelectedObj_c::getSketchEntity() const {
    if (!isSketchItem() || !m_object || !m_object->IsKindOf(RUNTIME_CLASS(sgEntHandle))) return nullptr;
    return static_cast<sgEntHandle*>(m_object);
}

uoSelectedObj_c* uoSelectedObj_c::clone() const {
    auto* c = new uoSelectedObj_c(m_type, m_object, m_view);
    c->setComponents(m_locale, m_edit);
    return c;
}
