#include "routing/baseRouteErrorManager.h"
#include "routing/ABaseError.h"

namespace Quellmarin::Routing::Errors {

IMPLEMENT_DYNAMIC(baseRouteErrorManager, CObject)

baseRouteErrorManager::~baseRouteErrorManager() {
    clearErrorList();
}

int baseRouteErrorManager::ABaseErrorDisabled() {
    return ABaseError::isEnabled() ? 0 : 1;
}

void baseRouteErrorManager::updateErrorGraph() {
    ++m_graphUpdates;
}

void baseRouteErrorManager::updateErrorGraphAfterMapUpdate() {
    updateErrorGraph();
}

void baseRouteErrorManager::addError(ABaseError* e) {
    if (e) m_errors.push_back(e);
}

void baseRouteErrorManager::clearErrorList() {
    for (auto* e : m_errors) delete e;
    m_errors.clear();
}

void baseRouteErrorManager::takeRecordsFrom(baseRouteErrorManager& other) {
    if (&other == this) return;
    m_errors.insert(m_errors.end(), other.m_errors.begin(), other.m_errors.end());
    other.m_errors.clear();
}

}  // namespace Quellmarin::Routing::Errors
