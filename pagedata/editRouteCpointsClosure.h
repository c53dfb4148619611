#pragma once
#include "model/moChainComponent.h"
#include "ui/dlgClosure.h"

#include <memory>

class moComponent_c;
class moFabricatedRoute_c;

// The closure of the connection-points page (16407).
class editRouteCpointsClosure_c : public dlgClosure_c {
public:
    editRouteCpointsClosure_c(moComponent_c* chainComponent, moFabricatedRoute_c* route, int sketchWasEmpty)
        : m_chainComponent(chainComponent), m_route(route), m_sketchWasEmpty(sketchWasEmpty) {}
    // A chain component made for the page goes with the closure.
    void adoptChain(moChainComponent_c* chain) { m_ownedChain.reset(chain); }
    moComponent_c* m_chainComponent;
    moFabricatedRoute_c* m_route;
    int m_sketchWasEmpty;  // the route sketch was empty

private:
    std::unique_ptr<moChainComponent_c> m_ownedChain;
};
