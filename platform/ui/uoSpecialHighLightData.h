#pragma once
#include "afx/CObject.h"

// What a selected item is drawn with instead of the ordinary highlight. The
// item that is given one owns it and frees it through this destructor.
class QMLAPI uoSpecialHighLightData_c : public CObject {
    DECLARE_DYNAMIC(uoSpecialHighLightData_c)
public:
    uoSpecialHighLightData_c() = default;
    ~uoSpecialHighLightData_c() override;
    uoSpecialHighLightData_c(const uoSpecialHighLightData_c&) = delete;
    uoSpecialHighLightData_c& operator=(const uoSpecialHighLightData_c&) = delete;
    // A copy for a copied selected item; the caller owns it.
    virtual uoSpecialHighLightData_c* clone() const = 0;
};
