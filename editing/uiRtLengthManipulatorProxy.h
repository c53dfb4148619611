#pragma once
#include "ui/uoManipulator.h"

class uiAssemblyDoc_c;

// The proxy that all fixed-length callouts of a document share: a click on
// a callout selects its segments (a group's in colour 31), unless the
// fixed-length page (27005) is up.
class QMLAPI uiRtLengthManipulatorProxy_c : public uoManipulatorProxy_c {
public:
    uiRtLengthManipulatorProxy_c() = default;
    int onLClick(uoManipulator_c* manipulator) override;
    // Adds the entities of route segment id to the selection as one route
    // segment, in the special colour (-1 none). Non-zero when the document
    // has a selection manager.
    static int highlightPropertySection(int segmentId, uiAssemblyDoc_c* document, int colour);
    // The callouts that use it, whichever route document made them; the
    // last one that goes frees it.
    void addUser() { ++m_users; }
    int removeUser() { return --m_users; }

private:
    int m_users = 0;
};
