#pragma once
#include <cstddef>
#include <vector>

// The host's dynamic array of values (sketch handles and the like), in the
// order elements were added.
template <class T> class suDynamicArray {
public:
    int count() const { return static_cast<int>(m_v.size()); }
    int getCount() const { return count(); }
    int isEmpty() const { return m_v.empty() ? 1 : 0; }
    // Null when the array holds nothing.
    T* getData() { return m_v.empty() ? nullptr : m_v.data(); }
    const T* getData() const { return m_v.empty() ? nullptr : m_v.data(); }
    // Null for an index out of range.
    T* getAt(int i) { return i >= 0 && static_cast<size_t>(i) < m_v.size() ? &m_v[static_cast<size_t>(i)] : nullptr; }
    const T* getAt(int i) const {
        return i >= 0 && static_cast<size_t>(i) < m_v.size() ? &m_v[static_cast<size_t>(i)] : nullptr;
    }
    T& operator[](int i) { return m_v.at(static_cast<size_t>(i)); }
    const T& operator[](int i) const { return m_v.at(static_cast<size_t>(i)); }
    int add(const T& v) {
        m_v.push_back(v);
        return count() - 1;
    }
    void removeAt(int i) {
        if (i >= 0 && static_cast<size_t>(i) < m_v.size()) m_v.erase(m_v.begin() + i);
    }
    void removeAll() { m_v.clear(); }
    auto begin() { return m_v.begin(); }
    auto end() { return m_v.end(); }
    auto begin() const { return m_v.begin(); }
    auto end() const { return m_v.end(); }

private:
    std::vector<T> m_v;
};
