/*
 * Builds a route's error manager by taking over the records of an earlier one, which may be null,
 * and switches the callouts of the held errors together.
 */
#include "rebuild/rtErrorManager.h"
#include "routing/ABaseError.h"

namespace Quellmarin::Routing::Errors {

IMPLEMENT_DYNAMIC(rtErrorManager, baseRouteErrorManager)

rtErrorManager::rtErrorManager(baseRouteErrorManager* from, uiAssemblyDoc_c* topDoc)
    : baseRouteErrorManager(from ? from->route() : nullptr), m_top(topDoc) {
    if (from) takeRecordsFrom(*from);
}

void rtErrorManager::setCalloutsHidden(int hidden) {
    m_hidden = hidden ? 1 : 0;
    for (ABaseError* e : errors()) e->setCalloutHidden(m_hidden);
}

}  // namespace Quellmarin::Routing::Errors
