/*
 * Wraps std::map in the class library's map interface, so keys need an ordering and iteration runs
 * in ascending key order. SetAt replaces the value of an existing key.
 */
#pragma once
#include "afx/CString.h"

#include <map>

// Keyed map of the class library.
template <class K, class V> class CMap {
public:
    explicit CMap(int blockSize = 10) { (void)blockSize; }
    void SetAt(const K& k, const V& v) { m_m[k] = v; }
    // Leaves out untouched when the key is missing, so a caller may preset a default.
    bool Lookup(const K& k, V& out) const {
        auto it = m_m.find(k);
        if (it == m_m.end()) return false;
        out = it->second;
        return true;
    }
    bool RemoveKey(const K& k) { return m_m.erase(k) != 0; }
    void RemoveAll() { m_m.clear(); }
    int GetCount() const { return static_cast<int>(m_m.size()); }
    bool IsEmpty() const { return m_m.empty(); }
    // Inserts a default value for a missing key; use Lookup to test without adding.
    V& operator[](const K& k) { return m_m[k]; }
    auto begin() const { return m_m.begin(); }
    auto end() const { return m_m.end(); }

private:
    std::map<K, V> m_m;
};

// The host's map from int to wide string.
using su_CMapIntToString = CMap<int, CString>;
