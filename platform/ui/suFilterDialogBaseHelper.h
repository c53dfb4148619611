#pragma once
#include "afx/CString.h"

#include <vector>

// One filter of a file dialog: the text shown and its pattern(s).
struct QMLAPI suFilterSpec {
    CString text;
    CString pattern;
};

// Extra filters a file dialog offers, under a name.
class QMLAPI suFilterDialogBaseHelper {
public:
    suFilterDialogBaseHelper(const CString& name, std::vector<suFilterSpec>* specs);
    virtual ~suFilterDialogBaseHelper();
    const CString& name() const { return m_name; }
    const std::vector<suFilterSpec>& specs() const { return m_specs; }

private:
    CString m_name;
    std::vector<suFilterSpec> m_specs;
};
