#pragma once
#include "ui/dlgClosure.h"

class moFabRouteFittingRef_c;

// The closure of the align-fitting page (52600).
class AlignFittingClosure_c : public dlgClosure_c {
public:
    explicit AlignFittingClosure_c(moFabRouteFittingRef_c* fitting) : m_fitting(fitting) {}
    moFabRouteFittingRef_c* m_fitting;
};
