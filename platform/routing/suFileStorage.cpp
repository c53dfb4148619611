#include "routing/suFileStorage.h"

const std::string* suFileStorage::read(const std::wstring& name) const {
    if (!m_streams) return nullptr;
    auto it = m_streams->find(name);
    return it == m_streams->end() ? nullptr : &it->second;
}

void suFileStorage::write(const std::wstring& name, const std::string& bytes) {
    if (m_streams) (*m_streams)[name] = bytes;
}
