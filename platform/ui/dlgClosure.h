#pragma once
#include "qmlexport.h"

// Data carried into a property page. The page side frees it through the
// virtual destructor.
class QMLAPI dlgClosure_c {
public:
    virtual ~dlgClosure_c();
};
