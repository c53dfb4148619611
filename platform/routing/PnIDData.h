#pragma once
#include "afx/CString.h"

#include <vector>

// P&ID data of an assembly document: which component references the
// diagram names as in-line fittings.
class QMLAPI PnIDData_c {
public:
    void addInlineFitting(const CString& refName) { m_inline.push_back(refName); }
    // Exact name comparison.
    bool isInlineFitting(const CString& refName) const {
        for (const CString& s : m_inline)
            if (s == refName) return true;
        return false;
    }

private:
    std::vector<CString> m_inline;
};
