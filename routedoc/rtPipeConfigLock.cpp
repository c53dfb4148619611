#include "routedoc/rtPipeConfigLock.h"
#include "routing/moFabRoutePipeRef.h"

rtPipeConfigLock_c::rtPipeConfigLock_c(moFabricatedRoute_c* route, moFabRoutePipeRef_c* pipe)
    : m_pipe(pipe), m_route(route) {
    if (m_pipe && m_pipe->getLineHandle()) {
        m_pipe->lockCustomConfig();
        m_locked = true;
    }
}

// Only a lock this scope took is given back: another holder's lock stays.
rtPipeConfigLock_c::~rtPipeConfigLock_c() {
    if (m_pipe && m_locked) m_pipe->unlockCustomConfig();
}
