/*
 * Keeps a stack of pairs, each a pushed block state and the state it replaced, so that a pop
 * brings the replaced one back and an empty stack changes nothing.
 */
#include "ui/uiBlockMan.h"
#include "log/hostLog.h"

#include <string>

void uiBlockMan_c::pushBlockState(int s, void*, int, void*, int, void*, int, int) {
    m_stack.emplace_back(s, m_state);
    m_state = s;
    hostLogLine("block state pushed " + std::to_string(s));
}

void uiBlockMan_c::popBlockState(void*, int, int) {
    if (m_stack.empty()) return;
    const int was = m_stack.back().first;
    m_state = m_stack.back().second;
    m_stack.pop_back();
    hostLogLine("block state popped " + std::to_string(was));
}
