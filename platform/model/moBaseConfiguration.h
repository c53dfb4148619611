#pragma once
#include "afx/CString.h"
#include "model/moPartConfigObject.h"
#include "qmlexport.h"

#include <map>
#include <string>

class moModel_c;

// One configuration of a part model as a caller reads it: its name, the
// model it shows (the active configuration's is there; another one is
// opened on request), its custom properties over the part's own, and the
// configurable parameters of the part's features.
class QMLAPI moBaseConfiguration_c {
public:
    moBaseConfiguration_c(moModel_c* model, int index) : m_model(model), m_index(index) {}

    int isValid() const;
    CString getName() const;
    // The configuration's model; null for a configuration not opened yet.
    moModel_c* getModel() const;
    // Opens the configuration's model; 0 when it cannot be.
    int openModel();
    // A custom property of the configuration, else the part's own; 0 when
    // neither has it.
    int getProperty(const CString& name, CString* value) const;
    // The configuration's custom properties and the part's (for readers
    // that take a property list).
    const std::map<std::wstring, std::wstring>* configProperties() const;
    const std::map<std::wstring, std::wstring>* modelProperties() const;
    // The value of a configurable parameter ("Schedule@CPoint1"); 0 when
    // the configuration does not give it.
    int getValueOfConfigurableParam(const CString& name, CString* value) const;
    // A feature of the part (a connection point by name) as this
    // configuration shows it.
    moPartConfigObject_c getObject(const CString& featureName) const;

private:
    moModel_c* m_model;
    int m_index;
    bool m_opened = false;
};
