#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

#include <vector>

class uiModelDoc_c;

// An assembly document's record of its component names as last handed out:
// changed once a component was added, taken away or renamed since, at any
// level. A document whose names were never handed out counts as changed.
class QMLAPI uiRefNameData_c {
public:
    // The record of an assembly document (made on first use, kept until the
    // host forgets the document); null for any other document.
    static uiRefNameData_c* of(const uiModelDoc_c* doc);
    static void forget(const uiModelDoc_c* doc);

    int isChanged() const;
    // The names as they are now count as handed out.
    void clearChanged();

private:
    explicit uiRefNameData_c(const uiModelDoc_c* doc) : m_doc(doc) {}
    std::vector<CString> currentNames() const;

    const uiModelDoc_c* m_doc;
    bool m_handedOut = false;
    std::vector<CString> m_names;
};
