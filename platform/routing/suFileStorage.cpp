/*
 * Keeps named byte streams in a map that it only points to, so the map must outlive the object. A
 * null map makes read return null and write do nothing.
 */
#include "routing/suFileStorage.h"

#include <iterator>

const std::string* suFileStorage::read(const std::wstring& name) const {
    if (!m_streams) return nullptr;
    auto it = m_node.empty() ? m_streams->end() : m_streams->find(m_node + name);
    if (it == m_streams->end()) it = m_streams->find(name);
    return it == m_streams->end() ? nullptr : &it->second;
}

void suFileStorage::write(const std::wstring& name, const std::string& bytes) {
    if (m_streams) (*m_streams)[m_node + name] = bytes;
}

void suFileStorage::renameNode(std::map<std::wstring, std::string>* streams, const std::wstring& from,
                               const std::wstring& to) {
    if (!streams || from.empty() || to.empty() || from == to) return;
    // The slash keeps similar names apart: renaming A does not touch AB/x.
    const std::wstring was = from + L"/", now = to + L"/";
    auto under = [&](const std::wstring& key, const std::wstring& node) {
        return key.compare(0, node.size(), node) == 0;
    };
    // Must come first, because the insert at the end would not replace entries that already exist.
    for (auto it = streams->begin(); it != streams->end();)
        it = under(it->first, now) ? streams->erase(it) : std::next(it);
    // Collected aside so that the loop cannot meet a moved key again, as it could when A becomes
    // A/B.
    std::map<std::wstring, std::string> moved;
    for (auto it = streams->begin(); it != streams->end();) {
        if (!under(it->first, was)) {
            ++it;
            continue;
        }
        moved[now + it->first.substr(was.size())] = std::move(it->second);
        it = streams->erase(it);
    }
    streams->insert(moved.begin(), moved.end());
}
