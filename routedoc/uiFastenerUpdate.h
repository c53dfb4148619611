#pragma once
#include "qmlexport.h"

class uiRouteFab_c;

// The clip update of a route: every clip held by a route line shows the
// configuration that fits the route's diameter there. Runs on construction;
// the changed flag tells whether a clip's configuration was made current.
class QMLAPI uiFastenerUpdate_c {
public:
    explicit uiFastenerUpdate_c(uiRouteFab_c* doc);
    int updateAllSegmentClips();
    int getChanged() const { return m_changed; }

private:
    uiRouteFab_c* m_doc;
    int m_changed = 0;
};
