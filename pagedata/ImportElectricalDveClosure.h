#pragma once
#include "afx/CString.h"
#include "ui/dlgClosure.h"

// The closure of the re-use route page (21774).
class ImportElectricalDveClosure_c : public dlgClosure_c {
public:
    ImportElectricalDveClosure_c(int kind, const CString& fileName) : m_kind(kind), m_fileName(fileName) {}
    int m_kind;  // 1
    CString m_fileName;
};
