#pragma once
#include "ui/uoSelFeature.h"

class moFabricatedRoute_c;

// Selection classes of route features: a fabricated route and a flattened
// route selected in the feature tree or the graphics area.
class QMLAPI uoSelFabRoute_c : public uoSelFeature_c {
    DECLARE_DYNAMIC(uoSelFabRoute_c)
public:
    uoSelFabRoute_c() = default;
    explicit uoSelFabRoute_c(moFabricatedRoute_c* route) : m_route(route) {}
    // The route model of the selected route feature (not owned), or null.
    moFabricatedRoute_c* getRoute() const { return m_route; }

private:
    moFabricatedRoute_c* m_route = nullptr;
};

class QMLAPI uoSelFlatRoute_c : public uoSelFeature_c {
    DECLARE_DYNAMIC(uoSelFlatRoute_c)
};
