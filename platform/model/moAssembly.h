#pragma once
#include "model/moModel.h"

class QMLAPI moAssembly_c : public moModel_c {
    DECLARE_DYNAMIC(moAssembly_c)
public:
    moAssembly_c() : moModel_c(kindAssembly) {}
};
