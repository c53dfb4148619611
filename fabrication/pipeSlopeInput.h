#pragma once
#include "afx/suObList.h"
#include "model/moPlaneRef.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"

#include <memory>
#include <vector>

class uiSelectionMan_c;

// What a slope is made from, read off the selection: the selected sketch
// lines in order, the last selected reference plane and the last selected
// sketch point (the fixed end).
struct QMLAPI pipeSlopeInput_s {
    explicit pipeSlopeInput_s(uiSelectionMan_c* sel);
    ~pipeSlopeInput_s() { lines.RemoveAll(); }
    pipeSlopeInput_s(const pipeSlopeInput_s&) = delete;
    pipeSlopeInput_s& operator=(const pipeSlopeInput_s&) = delete;

    suObList lines;  // of sgLineHandle, owned by `owned`
    std::vector<std::unique_ptr<sgLineHandle>> owned;
    std::unique_ptr<moPlaneRef_w> plane;
    sgPointHandle base;
};
