#include "routing/suFileStorage.h"

const std::string* suFileStorage::read(const std::wstring& name) const {
    if (!m_streams) return nullptr;
    auto it = m_node.empty() ? m_streams->end() : m_streams->find(m_node + name);
    if (it == m_streams->end()) it = m_streams->find(name);
    return it == m_streams->end() ? nullptr : &it->second;
}

void suFileStorage::write(const std::wstring& name, const std::string& bytes) {
    if (m_streams) (*m_streams)[m_node + name] = bytes;
}
