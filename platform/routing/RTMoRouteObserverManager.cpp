#include "routing/RTMoRouteObserverManager.h"
#include "routing/RTObserver.h"

using Quellmarin::Routing::Observers::RTObserver;

RTMoRouteObserverManager* RTMoRouteObserverManager::Instance() {
    static RTMoRouteObserverManager mgr;
    return &mgr;
}

// Observers still registered at exit belong to documents that were never
// freed; their code may be gone with its library, so they are left alone.
RTMoRouteObserverManager::~RTMoRouteObserverManager() = default;

void RTMoRouteObserverManager::registerObserver(moFabricatedRoute_c* route, RTObserver* observer) {
    if (!observer || isRegistered(observer)) return;
    m_entries.push_back({route, observer, ++m_serial});
}

int RTMoRouteObserverManager::removeObserver(RTObserver* observer) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->observer == observer) {
            m_entries.erase(it);
            delete observer;
            return 1;
        }
    return 0;
}

void RTMoRouteObserverManager::routeGoingAway(moFabricatedRoute_c* route) {
    if (!route) return;
    // A callback may register or remove observers: take the ones to call
    // first, and call each only while it is still registered.
    std::vector<unsigned> toCall;
    for (auto& e : m_entries)
        if (e.route == route) {
            e.route = nullptr;
            toCall.push_back(e.serial);
        }
    for (unsigned serial : toCall)
        for (auto& e : m_entries)
            if (e.serial == serial) {
                e.observer->detachRouteFromDocument();
                break;
            }
}

int RTMoRouteObserverManager::countFor(const moFabricatedRoute_c* route) const {
    int n = 0;
    for (auto& e : m_entries)
        if (e.route == route) ++n;
    return n;
}

int RTMoRouteObserverManager::isRegistered(const RTObserver* observer) const {
    for (auto& e : m_entries)
        if (e.observer == observer) return 1;
    return 0;
}
