#pragma once
#include "afx/CString.h"

#include <vector>

// Route component data of an assembly document (equipment routing): the
// names of the equipment components whose connection points join routes.
class QMLAPI rtRouteCompData_c {
public:
    std::vector<CString>& entries() { return m_entries; }
    const std::vector<CString>& entries() const { return m_entries; }

private:
    std::vector<CString> m_entries;
};
