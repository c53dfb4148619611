#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"

// One route component record of a document's storage: the component's
// texts and two numbers, as the route keeps them.
class QMLAPI uiRouteCompData_c : public CObject {
    DECLARE_DYNAMIC(uiRouteCompData_c)
public:
    uiRouteCompData_c(const CString& first, const CString& second, const CString& third, const CString& fourth,
                      int firstInt)
        : m_texts{first, second, third, fourth}, m_firstInt(firstInt) {}

    // Texts in the order they were given to the constructor (0 to 3).
    const CString& getText(int i) const { return m_texts[i < 0 ? 0 : i > 3 ? 3 : i]; }
    int getFirstInt() const { return m_firstInt; }
    int getSecondInt() const { return m_secondInt; }
    void setSecondInt(int v) { m_secondInt = v; }

private:
    CString m_texts[4];
    int m_firstInt;
    int m_secondInt = 0;
};
