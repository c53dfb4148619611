#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

class moBaseConfiguration_c;

// A feature of a part (a connection point) in one configuration: the
// values its dimensions take there.
class QMLAPI moPartConfigObject_c {
public:
    moPartConfigObject_c(const moBaseConfiguration_c* config, const CString& feature)
        : m_config(config), m_feature(feature) {}
    // The dimension of that name on the feature ("name@feature" among the
    // configuration's parameters) as a number; 0 when it has none.
    int getValueOfDimension(const CString& name, double* value) const;

private:
    const moBaseConfiguration_c* m_config;
    CString m_feature;
};
