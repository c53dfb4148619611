#pragma once
#include "qmlexport.h"

class moFabRoutePipeRef_c;
class moFabricatedRoute_c;

// Keeps a pipe's custom configuration locked for the life of the scope.
class QMLAPI rtPipeConfigLock_c {
public:
    rtPipeConfigLock_c(moFabricatedRoute_c* route, moFabRoutePipeRef_c* pipe);
    ~rtPipeConfigLock_c();
    rtPipeConfigLock_c(const rtPipeConfigLock_c&) = delete;
    rtPipeConfigLock_c& operator=(const rtPipeConfigLock_c&) = delete;
    // The pipe went with its document (a page's wait closed it): nothing is
    // given back.
    void forget() { m_pipe = nullptr; }

private:
    moFabRoutePipeRef_c* m_pipe;                    // not owned
    [[maybe_unused]] moFabricatedRoute_c* m_route;  // not owned
    bool m_locked = false;
};
