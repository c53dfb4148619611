#pragma once
#include "qmlexport.h"

#include <set>

// The block manager of a document: what the host refuses on it just now (a
// modal operation runs, a command is blocked by id).
class QMLAPI uiBlockMan_c {
public:
    enum blockState_e { BS_NONE = 0, BS_MODIFY_BLOCK = 0x2 };
    int getBlockState() const { return m_state; }
    void setBlockState(int s) { m_state = s; }
    int shouldBlockThisId(int id) const { return m_ids.count(id) ? 1 : 0; }
    void setBlockedId(int id, int blocked) {
        if (blocked) m_ids.insert(id);
        else m_ids.erase(id);
    }

private:
    int m_state = BS_NONE;
    std::set<int> m_ids;
};
