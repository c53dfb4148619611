#pragma once
#include "geom/mgXform.h"
#include "sketch/sgPointHandle.h"
#include "ui/uiSelConfigDlg.h"

// The configuration chooser of a part placed on a route at a point. It
// settles the choice by itself when the part has no choice to offer (one
// configuration or none); otherwise it is shown and the person picks.
class QMLAPI asmuiSelRoutingConfigDlg_c : public uiSelConfigDlg_c {
public:
    asmuiSelRoutingConfigDlg_c(moModel_c* model, const sgPointHandle& point, const mgXform_c& placement,
                               void* parent = nullptr);

    int isSettled() const;
    const sgPointHandle& getPoint() const { return m_point; }
    const mgXform_c& getPlacement() const { return m_placement; }

private:
    sgPointHandle m_point;
    mgXform_c m_placement;
};
