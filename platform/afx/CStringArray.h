#pragma once
#include "afx/CString.h"

#include <vector>

// A growing array of strings, in the order they were added.
class CStringArray {
public:
    int Add(const CString& s) {
        m_items.push_back(s);
        return static_cast<int>(m_items.size()) - 1;
    }
    int GetSize() const { return static_cast<int>(m_items.size()); }
    const CString& GetAt(int i) const { return m_items.at(static_cast<size_t>(i)); }
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<CString> m_items;
};
