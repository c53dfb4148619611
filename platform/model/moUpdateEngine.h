#pragma once
#include "qmlexport.h"

// The host's update engine: opened for a run of model updates that belong
// together (the end of a drag, a feature rebuild) and closed when it goes.
// The hooks handed it see which run they belong to.
class QMLAPI moUpdateEngine_c {
public:
    moUpdateEngine_c();
    ~moUpdateEngine_c();
    moUpdateEngine_c(const moUpdateEngine_c&) = delete;
    moUpdateEngine_c& operator=(const moUpdateEngine_c&) = delete;

    // Engines open now in the process.
    static int openCount();
};
