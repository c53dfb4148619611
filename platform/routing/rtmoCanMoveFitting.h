#pragma once

// Answers of a fitting's move checks (moFabRouteCompFactory_c::canBeTranslated
// and its rotation checks). Only rtmoCanMoveFitting is a yes; the drags map
// the others to their refusal messages.
enum rtmoCanMoveFitting_e : int {
    rtmoCannotMoveFitting = 0,
    rtmoFittingIsDriven = 1,
    rtmoFittingIsMated = 2,
    rtmoFittingIsFixed = 3,
    rtmoFittingMoveLimited = 4,
    rtmoCanMoveFitting = 5,
};
