#include "routedoc/rtuiSketchEditHelper.h"
#include "app/notBuiltYet.h"

rtuiSketchEditHelper_c::~rtuiSketchEditHelper_c() = default;

void rtuiSketchEditHelper_c::cancelEdit() { notBuiltYet("rtuiSketchEditHelper_c::cancelEdit"); }
