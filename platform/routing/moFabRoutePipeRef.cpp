#include "routing/moFabRoutePipeRef.h"
#include "sketch/sgLineHandle.h"

IMPLEMENT_DYNAMIC(moFabRoutePipeRef_c, moFabRouteCompFactory_c)

moFabRoutePipeRef_c::~moFabRoutePipeRef_c() { delete m_line; }

void moFabRoutePipeRef_c::setLineHandle(sgLineHandle* h) {
    if (h == m_line) return;
    delete m_line;
    m_line = h;
}
