#pragma once

// The kind of path asked for one guideline when guidelines become route.
enum converionModeType_e : int {
    convModeOrthogonal = 1,
    convModeFlexible = 2,
    convModeShortest = 3,
};
