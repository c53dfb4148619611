#include "addin/rtuiApiToolbar.h"
#include "app/notBuiltYet.h"

namespace {
int g_toolbarShown[rtuiApiToolbar_c::toolbarCount] = {};

bool isToolbar(int toolbar) { return toolbar >= 0 && toolbar < rtuiApiToolbar_c::toolbarCount; }
}  // namespace

rtuiApiToolbar_c::~rtuiApiToolbar_c() = default;

int rtuiApiToolbar_c::isToolbarShown(int toolbar) { return isToolbar(toolbar) ? g_toolbarShown[toolbar] : 0; }

void rtuiApiToolbar_c::setToolbarShown(int toolbar, int shown) {
    if (isToolbar(toolbar)) g_toolbarShown[toolbar] = shown ? 1 : 0;
}

void rtuiApiToolbar_c::showRouteTypeToolbar(int, int) { notBuiltYet("rtuiApiToolbar_c::showRouteTypeToolbar"); }

void rtuiApiToolbar_c::showToolbarOfClass(int, int) { notBuiltYet("rtuiApiToolbar_c::showToolbarOfClass"); }
