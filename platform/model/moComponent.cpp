#include "model/moComponent.h"
#include "log/hostLog.h"
#include "model/moModel.h"

mgXform_c moComponent_c::getTotalTransform() const {
    mgXform_c x = m_xform;
    // Up through the assemblies that are components themselves.
    const moModel_c* parent = m_parent;
    int guard = 0;
    while (parent && parent->getOwnerComponent() && guard++ < 64) {
        const moComponent_c* c = parent->getOwnerComponent();
        x = x * c->getTransform();
        parent = c->parent();
    }
    return x;
}

void moComponent_c::setTemporarilyHidden(int hidden) {
    hidden = hidden ? 1 : 0;
    if (hidden == m_tempHidden) return;
    m_tempHidden = hidden;
    hostLogLine((hidden ? "component hidden " : "component shown ") + toUtf8(m_name.str()));
}
