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
    // Redraw: marks the view for a rebuild of its display and refreshes
    // its graphics; logged as "view redrawn".
    void setViewNeedsRebuild(int v) { m_needsRebuild = v; }
    int viewNeedsRebuild() const { return m_needsRebuild; }
    void refreshGraphics();

    // Where the view looks from: the orientation takes top-model space into
    // view space (x right, y up, z towards the viewer; identity looks down
    // the model's Z axis) and the scale gives pixels per metre. A screen
    // position is (x, y) of view space times the scale, in pixels from the
    // view's centre.
    const mgXform_c& getOrientation() const { return m_orientation; }
    void setOrientation(const mgXform_c& x) { m_orientation = x; }
    double getScale() const { return m_scale; }
    void setScale(double pixelsPerMetre) { m_scale = pixelsPerMetre; }
    // Screen position of a point of the top model, in pixels.
    void modelToScreen(const mgPoint_c& p, double* x, double* y) const;

private:
    uiModelDoc_c* m_doc;
    uiModelFrame_c* m_frame;
    int m_hlrQuality = 0;
    int m_needsRebuild = 0;
    mgXform_c m_orientation;
    double m_scale = 1000.0;  // a pixel a millimetre
};
