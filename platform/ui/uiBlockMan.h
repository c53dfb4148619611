#pragma once
#include "qmlexport.h"

#include <set>
#include <utility>
#include <vector>

// The block manager of a document: what the host refuses on it just now (a
// modal operation runs, a command is blocked by id).
class QMLAPI uiBlockMan_c {
public:
    enum blockState_e { BS_NONE = 0, BS_MODIFY_BLOCK = 0x2, BS_CONFIG_LOCKED = 0x10 };
    int getBlockState() const { return m_state; }
    void setBlockState(int s) { m_state = s; }
    int shouldBlockThisId(int id) const { return m_ids.count(id) ? 1 : 0; }
    void setBlockedId(int id, int blocked) {
        if (blocked) m_ids.insert(id);
        else m_ids.erase(id);
    }
    // A stack of block states: the pushed state is the state until it is
    // popped, when the one before comes back. Logged as "block state pushed
    // <state>" and "block state popped <state>". The host's further
    // arguments are not used.
    int stackHasBlockState(int s) const {
        for (const auto& [pushed, under] : m_stack)
            if (pushed == s) return 1;
        return 0;
    }
    void pushBlockState(int s, void* = nullptr, int = 1, void* = nullptr, int = 1, void* = nullptr, int = 0, int = 0);
    void popBlockState(void* = nullptr, int = 0, int = 0);

    // Who set the block state last (a test or script sets it with the state).
    int getCurrentBlockerId() const { return m_blocker; }
    void pushBlockState(int state, int blockerId) {
        m_pushed.push_back(m_state);
        m_state = state;
        m_blocker = blockerId;
    }
    // Ends the block state the blocker set: the state before it comes back
    // (none when nothing was pushed). The ints are the host's. Logged as
    // "block state popped <blocker>".
    void popBlockState(int blockerId, int, int);
    // The document's modified value as a routing operation found it before
    // it changed the document (0 unless stored).
    int getModifiedValue() const { return m_modified; }
    void setModifiedValue(int v) { m_modified = v; }

private:
    int m_modified = 0;
    int m_state = BS_NONE;
    int m_blocker = 0;
    std::vector<int> m_pushed;
    std::set<int> m_ids;
    std::vector<std::pair<int, int>> m_stack;  // (pushed state, the state under it)
};
