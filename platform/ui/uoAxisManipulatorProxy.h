#pragma once
#include "geom/mgPoint.h"
#include "ui/uoManipulator.h"

class uoAxisManipulator_c;
class uoHandle_c;

// The proxy of an axis manipulator: the host hands it the steps of a drag
// of one of the triad's handles.
class QMLAPI uoAxisManipulatorProxy_c : public uoManipulatorProxy_c {
public:
    uoAxisManipulatorProxy_c(uoAxisManipulator_c* manipulator, void* page) : m_manipulator(manipulator), m_page(page) {}
    uoAxisManipulator_c* getManipulator() const { return m_manipulator; }
    void* getPage() const { return m_page; }
    // A drag step of handle at the point (logged as "axis drag step
    // <handle>"); 1.
    virtual int onUpdateDrag(uoAxisManipulator_c* manipulator, int handle, uoHandle_c* h, mgPoint_c point);
    // The drag ended: the manipulator's onEndDrag.
    virtual int onEndDrag(uoAxisManipulator_c* manipulator, int flag);

private:
    uoAxisManipulator_c* m_manipulator;  // not owned
    void* m_page;                        // not owned
};
