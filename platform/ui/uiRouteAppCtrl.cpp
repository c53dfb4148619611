/*
 * Tracks the active route document, mirrors it on the main document and owns the routes handed
 * over with the own flag. Owned routes are deleted with the controller unless forgetRoute drops
 * them first.
 */
#include "ui/uiRouteAppCtrl.h"
#include "log/hostLog.h"
#include "ui/uiModelDoc.h"

#include <algorithm>
#include <string>

IMPLEMENT_DYNAMIC(uiRouteAppCtrl_c, CObject)

uiRouteAppCtrl_c::~uiRouteAppCtrl_c() {
    // Cleared before the deletions below, so the document doesn't keep a pointer to a freed route.
    if (m_doc && m_doc->getActiveRoute()) m_doc->setActiveRoute(nullptr);
    m_active = nullptr;
    std::vector<uiAssemblyDoc_c*> owned;
    // Emptied first, so a forgetRoute call made during a deletion would not alter the list being
    // walked.
    owned.swap(m_owned);
    for (auto* d : owned) delete d;
}

void uiRouteAppCtrl_c::setActiveRoute(uiAssemblyDoc_c* route, int own) {
    // Listed once even when handed over twice, or the destructor would delete it twice.
    if (route && own && std::find(m_owned.begin(), m_owned.end(), route) == m_owned.end()) m_owned.push_back(route);
    // No route active any more: the route's sketch edit ends and the top
    // assembly is edited again, while the route's document can still clean
    // up its sketch helpers.
    if (!route && m_doc && m_doc->getActiveRoute()) {
        m_doc->endSketchEdit(0);
        if (m_doc->hasValidEditTarget()) m_doc->setEditTargetModel(nullptr);
    }
    m_active = route;
    if (m_doc) m_doc->setActiveRoute(route);
    std::string name = "none";
    if (route)
        name = route->GetTitle().IsEmpty() ? std::string("(untitled route document)") : toUtf8(route->GetTitle().str());
    hostLogLine("active route set " + name);
}

void uiRouteAppCtrl_c::removeActiveRoute(int, int) {
    // Unlike setting a null route, this ends no sketch edit and leaves the edit target alone; an
    // owned route stays owned.
    if (!m_active) return;
    m_active = nullptr;
    if (m_doc) m_doc->setActiveRoute(nullptr);
    hostLogLine("active route removed");
}

void uiRouteAppCtrl_c::setAmRouting(int on) {
    // Reduced to 0 or 1 so that 2 after 1 is no change.
    on = on ? 1 : 0;
    if (on == m_routing) return;
    m_routing = on;
    hostLogLine(std::string("routing ") + (on ? "on" : "off"));
}

void uiRouteAppCtrl_c::setAmFlattening(int on) {
    on = on ? 1 : 0;
    if (on == m_flattening) return;
    m_flattening = on;
    hostLogLine(std::string("flattening ") + (on ? "on" : "off"));
}

void uiRouteAppCtrl_c::forgetRoute(uiAssemblyDoc_c* route) {
    if (!route) return;
    // Gives up ownership without deleting the route.
    m_owned.erase(std::remove(m_owned.begin(), m_owned.end(), route), m_owned.end());
    if (m_active == route) {
        m_active = nullptr;
        if (m_doc && m_doc->getActiveRoute() == route) m_doc->setActiveRoute(nullptr);
    }
}
