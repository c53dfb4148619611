#pragma once
#include "afx/CObject.h"
#include "geom/mgXform.h"

class uiModelDoc_c;
class uiModelFrame_c;

// A view of a document inside its frame.
class QMLAPI uiBaseView_c : public CObject {
    DECLARE_DYNAMIC(uiBaseView_c)
public:
    uiBaseView_c(uiModelDoc_c* doc, uiModelFrame_c* frame) : m_doc(doc), m_frame(frame) {}
    uiModelDoc_c* GetDocument() const { return m_doc; }
    // The frame the view sits in (null for a view without one).
    uiModelFrame_c* GetParentFrame() const { return m_frame; }
    // Quality of the hidden-line display: 0 the host's normal, 1 the fast
    // display used while a route sketch is edited.
    int getHlrDisplayQuality() const { return m_hlrQuality; }
    void setHlrDisplayQuality(int q) { m_hlrQuality = q; }
    // The view's orientation (model to view); the identity unless set.
    const mgXform_c& getXform() const { return m_xform; }
    void setXform(const mgXform_c& x) { m_xform = x; }

private:
    uiModelDoc_c* m_doc;
    uiModelFrame_c* m_frame;
    int m_hlrQuality = 0;
    mgXform_c m_xform;
};
