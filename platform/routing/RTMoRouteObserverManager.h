#pragma once
#include "qmlexport.h"

#include <vector>

class moFabricatedRoute_c;

namespace Quellmarin::Routing::Observers {
class RTObserver;
}

// The host's registry of route observers. It owns the observers registered
// with it: removal deletes them (their owners remove them before they go). When a route model goes away, each of its
// observers is called back once and stays registered, without a route,
// until its owner removes it.
class QMLAPI RTMoRouteObserverManager {
public:
    static RTMoRouteObserverManager* Instance();

    // Takes ownership of the observer.
    void registerObserver(moFabricatedRoute_c* route, Quellmarin::Routing::Observers::RTObserver* observer);
    // Deletes the observer when it is registered; answers 1 then, else 0.
    int removeObserver(Quellmarin::Routing::Observers::RTObserver* observer);
    // Called by a route model that goes away.
    void routeGoingAway(moFabricatedRoute_c* route);

    // Observers registered for the route (null: without a route any more).
    int countFor(const moFabricatedRoute_c* route) const;
    int count() const { return static_cast<int>(m_entries.size()); }
    int isRegistered(const Quellmarin::Routing::Observers::RTObserver* observer) const;

    RTMoRouteObserverManager() = default;
    ~RTMoRouteObserverManager();
    RTMoRouteObserverManager(const RTMoRouteObserverManager&) = delete;
    RTMoRouteObserverManager& operator=(const RTMoRouteObserverManager&) = delete;

private:
    struct entry_s {
        moFabricatedRoute_c* route;
        Quellmarin::Routing::Observers::RTObserver* observer;
        unsigned serial;
    };
    std::vector<entry_s> m_entries;
    unsigned m_serial = 0;
};
