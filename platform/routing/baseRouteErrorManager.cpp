/*
 * Keeps the error records of one route as raw pointers that the manager owns. A record comes in
 * through addError or takeRecordsFrom and is deleted by clearErrorList, which the destructor also
 * runs. Listing hands out bare pointers, good only until the next clear.
 */
#include "routing/baseRouteErrorManager.h"
#include "routing/ABaseError.h"

#include <algorithm>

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

void baseRouteErrorManager::listedErrors(std::vector<const ABaseError*>* out) const {
    if (!out) return;
    out->assign(m_errors.begin(), m_errors.end());
}

int baseRouteErrorManager::listsError(const ABaseError* e) const {
    std::vector<const ABaseError*> all;
    // Goes through the virtual call so that errors an overriding manager adds to the list are
    // found too.
    listedErrors(&all);
    return e && std::find(all.begin(), all.end(), e) != all.end() ? 1 : 0;
}

CString baseRouteErrorManager::missingCause(const ABaseError*) const {
    return CString();
}

void baseRouteErrorManager::takeRecordsFrom(baseRouteErrorManager& other) {
    if (&other == this) return;
    m_errors.insert(m_errors.end(), other.m_errors.begin(), other.m_errors.end());
    // Emptying the source completes the handover; otherwise both managers would delete the same
    // records.
    other.m_errors.clear();
}

}  // namespace Quellmarin::Routing::Errors
