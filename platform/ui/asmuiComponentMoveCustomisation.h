#pragma once
#include "model/moComponentMoveCustomisation.h"

// The assembly layer's drag customisation: the base of customisations that
// an assembly document hands to the move tools.
class QMLAPI asmuiComponentMoveCustomisation_c : public moComponentMoveCustomisation_c {
    DECLARE_DYNAMIC(asmuiComponentMoveCustomisation_c)
public:
    asmuiComponentMoveCustomisation_c() = default;
    ~asmuiComponentMoveCustomisation_c() override = default;
};
