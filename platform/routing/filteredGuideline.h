#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"

// One P&ID connection of the filtered-guidelines list: from a component's
// port to another's, whether it is shown and whether the assembly matched
// it (with the reason when not).
class QMLAPI filteredGuideline : public CObject {
    DECLARE_DYNAMIC(filteredGuideline)
public:
    CString fromComponent, fromPort, toComponent, toPort;
    CString reason;
    unsigned char shown = 1;
    unsigned char matched = 1;
    // The same connection: equal names at both ends (case ignored).
    bool isSameAs(const filteredGuideline& o) const {
        return fromComponent.CompareNoCase(o.fromComponent.GetString()) == 0 &&
               fromPort.CompareNoCase(o.fromPort.GetString()) == 0 &&
               toComponent.CompareNoCase(o.toComponent.GetString()) == 0 &&
               toPort.CompareNoCase(o.toPort.GetString()) == 0;
    }
    // How a list shows the connection: "FROM (Port P) <----> TO (Port Q)",
    // a port left out when it has no name.
    CString rowText() const {
        CString text = fromComponent;
        text += fromPort.IsEmpty() ? CString(L" <----> ") : CString(L" (Port ") + fromPort + CString(L") <----> ");
        text += toComponent;
        if (!toPort.IsEmpty()) text += CString(L" (Port ") + toPort + CString(L")");
        return text;
    }
};
