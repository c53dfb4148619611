#pragma once
#include "afx/CString.h"
#include "routing/pipeLineData.h"

#include <vector>

// P&ID data of an assembly document: which component references the
// diagram names as in-line fittings, and its pipe and tube lines.
class QMLAPI PnIDData_c {
public:
    void addInlineFitting(const CString& refName) { m_inline.push_back(refName); }
    // Exact name comparison.
    bool isInlineFitting(const CString& refName) const {
        for (const CString& s : m_inline)
            if (s == refName) return true;
        return false;
    }

    // The P&ID's pipe lines and tube lines.
    std::vector<pipeLineData_c>& pipeLines() { return m_pipeLines; }
    std::vector<pipeLineData_c>& tubeLines() { return m_tubeLines; }
    const std::vector<pipeLineData_c>& pipeLines() const { return m_pipeLines; }
    const std::vector<pipeLineData_c>& tubeLines() const { return m_tubeLines; }

private:
    std::vector<CString> m_inline;
    std::vector<pipeLineData_c> m_pipeLines;
    std::vector<pipeLineData_c> m_tubeLines;
};
