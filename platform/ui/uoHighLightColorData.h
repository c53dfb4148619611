#pragma once
#include "ui/uoSpecialHighLightData.h"

// A special highlight in one colour of the host (a colour number, or an RGB
// value where the caller gives one).
class QMLAPI uoHighLightColorData_c : public uoSpecialHighLightData_c {
    DECLARE_DYNAMIC(uoHighLightColorData_c)
public:
    explicit uoHighLightColorData_c(unsigned colour) : m_colour(colour) {}
    unsigned getColor() const { return m_colour; }
    uoSpecialHighLightData_c* clone() const override { return new uoHighLightColorData_c(m_colour); }

private:
    unsigned m_colour;
};
