#pragma once
#include "afx/CObject.h"

// Kinds of manipulator, as the manipulator base's type query answers them.
enum uoManipulatorType_e {
    uoManipulatorErrorCallout = 1,
    uoManipulatorCallout = 2,
    uoManipulatorFixedLength = 3,
};

class uoManipulator_c;

// What several manipulators of a document share (their drawing and picking
// state on the host's side); the one who made it frees it.
class QMLAPI uoManipulatorProxy_c {
public:
    uoManipulatorProxy_c();
    virtual ~uoManipulatorProxy_c();
    uoManipulatorProxy_c(const uoManipulatorProxy_c&) = delete;
    uoManipulatorProxy_c& operator=(const uoManipulatorProxy_c&) = delete;
    // A click on one of its manipulators; answers 1 when used.
    virtual int onLClick(uoManipulator_c* manipulator) { return 0; }
};

// A manipulator shown with a document's selection (uiSelectionMan_c).
class QMLAPI uoManipulator_c : public CObject {
    DECLARE_DYNAMIC(uoManipulator_c)
public:
    // uoManipulatorType_e.
    virtual int getManipulatorType() const = 0;
    // The selection manager let it go (taken out, cleared, or the document went).
    virtual void detachFromSelection() {}
    // The selection manager goes with its document's user interface: a
    // manipulator that refers to the document may go now too.
    virtual void selectionClosing() { detachFromSelection(); }
    // The shared proxy (not owned), or null.
    void setProxy(uoManipulatorProxy_c* proxy) { m_proxy = proxy; }
    uoManipulatorProxy_c* getProxy() const { return m_proxy; }

private:
    uoManipulatorProxy_c* m_proxy = nullptr;
};
