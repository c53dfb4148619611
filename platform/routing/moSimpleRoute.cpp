/*
 * Frees the owned default property on destruction and on replacement.
 */
#include "routing/moSimpleRoute.h"
#include "routing/moBaseRouteProperty.h"

IMPLEMENT_DYNAMIC(moSimpleRoute_c, CObject)

moSimpleRoute_c::~moSimpleRoute_c() {
    delete m_default;
}

void moSimpleRoute_c::setDefaultProperty(moBaseRouteProperty_c* p) {
    // Without this, setting the same pointer again would delete the property being kept.
    if (p == m_default) return;
    delete m_default;
    m_default = p;
}
