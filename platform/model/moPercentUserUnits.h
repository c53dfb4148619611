#pragma once
#include "model/moUserUnits.h"

// Percentages of a units table: 0 to 100 with two decimals, "%".
class QMLAPI moPercentUserUnits_c : public moUserUnits_c {
public:
    moPercentUserUnits_c() : moUserUnits_c(1.0, 2, L"%") {}
};
