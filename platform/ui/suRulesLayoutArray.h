#pragma once
#include "afx/CString.h"

#include <memory>
#include <vector>

// The rows of choices the host's rules display shows for a dropped
// component: each row a list of choice texts and the value selected in it.
// A row may be missing (null).
class suRulesLayoutArray_c {
public:
    struct row_s {
        std::vector<CString> choices;
        CString selected;
    };
    int GetSize() const { return static_cast<int>(m_rows.size()); }
    row_s* GetAt(int i) const { return i >= 0 && i < GetSize() ? m_rows[static_cast<size_t>(i)].get() : nullptr; }
    // Appends a row (null for a missing one); answers it.
    row_s* add(std::vector<CString> choices) {
        m_rows.push_back(std::make_unique<row_s>(row_s{std::move(choices), CString()}));
        return m_rows.back().get();
    }
    void addMissing() { m_rows.push_back(nullptr); }
    void clear() { m_rows.clear(); }

private:
    std::vector<std::unique_ptr<row_s>> m_rows;
};
