#pragma once
#include "model/moFeature.h"

// The feature of an annotation view, filed in its model's detail cabinet:
// named as the view, it knows the view by its id.
class QMLAPI moAnnotationViewFeat_c : public moFeature_c {
    DECLARE_DYNAMIC(moAnnotationViewFeat_c)
public:
    moAnnotationViewFeat_c(const CString& name, int viewId) : moFeature_c(name, nullptr), m_viewId(viewId) {}
    int getViewId() const { return m_viewId; }

private:
    int m_viewId;
};
