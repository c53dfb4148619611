#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

#include <vector>

class moConfigurationMgr_c;
class moModel_c;

// Which configurations of a clip part hold a bundle of a given diameter:
// those whose "ClampDiameter" (the configuration's own property, else the
// part's; "10 mm" or metres) is at least the diameter.
class QMLAPI moClipDiameterSpecification_c {
public:
    explicit moClipDiameterSpecification_c(double diameter) : m_diameter(diameter) {}
    // Appends the matching configuration names; their number. A part
    // without configurations is matched by its own property as "".
    int getMatchingConfigs(const moModel_c* model, const moConfigurationMgr_c* mgr, std::vector<CString>* out) const;
    // The model is a clip ("ComponentType" "Clip", the current
    // configuration's own property, else the part's) with a clamping
    // diameter.
    int iIsClipModel(const moModel_c* model) const;

private:
    double m_diameter;
};
