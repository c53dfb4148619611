#pragma once
#include "routing/moFabRouteCompFactory.h"

class sgLineHandle;

// A pipe of the route on one route line.
class QMLAPI moFabRoutePipeRef_c : public moFabRouteCompFactory_c {
    DECLARE_DYNAMIC(moFabRoutePipeRef_c)
public:
    moFabRoutePipeRef_c(moFabricatedRoute_c* route, moComponent_c* comp) : moFabRouteCompFactory_c(route, comp) {}
    ~moFabRoutePipeRef_c() override;

    // The pipe's line, or null.
    sgLineHandle* getLineHandle() const { return m_line; }
    // Takes ownership.
    void setLineHandle(sgLineHandle* h);

    // A locked custom configuration is kept while the route changes.
    void lockCustomConfig() { ++m_locks; }
    void unlockCustomConfig() {
        if (m_locks > 0) --m_locks;
    }
    int isCustomConfigLocked() const { return m_locks > 0; }
    // Applies the pipe's custom configuration; answers 1.
    int useCustomConfiguration(int, int) {
        ++m_customConfigUses;
        return 1;
    }
    int customConfigUses() const { return m_customConfigUses; }

private:
    sgLineHandle* m_line = nullptr;
    int m_locks = 0;
    int m_customConfigUses = 0;
};
