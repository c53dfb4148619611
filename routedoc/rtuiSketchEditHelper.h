#pragma once
#include "qmlexport.h"

// The route document's helper while a route sketch is edited: it shows the
// route as temporary segment graphics and ends or cancels the edit.
class QMLAPI rtuiSketchEditHelper_c {
public:
    rtuiSketchEditHelper_c() = default;
    virtual ~rtuiSketchEditHelper_c();
    rtuiSketchEditHelper_c(const rtuiSketchEditHelper_c&) = delete;
    rtuiSketchEditHelper_c& operator=(const rtuiSketchEditHelper_c&) = delete;

    // Ends the edit without keeping it.
    virtual void cancelEdit();
};
