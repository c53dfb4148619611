#pragma once
#include "ui/uoSelFeature.h"

// Selection classes of route features: a fabricated route and a flattened
// route selected in the feature tree or the graphics area.
class QMLAPI uoSelFabRoute_c : public uoSelFeature_c {
    DECLARE_DYNAMIC(uoSelFabRoute_c)
};

class QMLAPI uoSelFlatRoute_c : public uoSelFeature_c {
    DECLARE_DYNAMIC(uoSelFlatRoute_c)
};
