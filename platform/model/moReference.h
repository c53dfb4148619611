#pragma once
#include "model/moComponent.h"

// A component reference as the host's insertion makes it: a component of
// the edited assembly that the insertion named and that can be placed.
class QMLAPI moReference_c : public moComponent_c {
    DECLARE_DYNAMIC(moReference_c)
public:
    moReference_c(const CString& name, const CString& file) : moComponent_c(name, file) {}
    // Places the reference; the int and the pointer are the host's and not
    // used. Answers 1.
    int setXform(const mgXform_c& placement, int, void*) {
        setTransform(placement);
        return 1;
    }
    // Carries the reference further by x (its transform, then x); the int
    // is the host's.
    void catXform(const mgXform_c& x, int) { setTransform(getTransform() * x); }
    // Set while the reference is a preview dragged over a view.
    int m_dragFlag = 0;
};
