#pragma once
#include "afx/CObject.h"
#include "afx/CPoint.h"
#include "afx/CRect.h"
#include "geom/mgXform.h"
#include "win/messageQueue.h"

#include <memory>

class uiModelDoc_c;
class uiModelFrame_c;
class moComponent_c;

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
    // position is (x, y) of view space times the scale, in pixels counted
    // from the corner of the view's client area, whose centre (width / 2,
    // height / 2) lies over view space's origin.
    const mgXform_c& getOrientation() const { return m_orientation; }
    void setOrientation(const mgXform_c& x) { m_orientation = x; }
    double getScale() const { return m_scale; }
    void setScale(double pixelsPerMetre) { m_scale = pixelsPerMetre; }
    // The view's client area: (0, 0) to its width and height in pixels.
    void GetClientRect(CRect* rect) const {
        if (rect) *rect = CRect(0, 0, m_clientWidth, m_clientHeight);
    }
    // The size of the client area a test gives the view; a view given none
    // has an empty one, so its centre is the screen's (0, 0).
    void setClientSize(long width, long height) {
        m_clientWidth = width > 0 ? width : 0;
        m_clientHeight = height > 0 ? height : 0;
    }
    // Screen position of a point of the top model, in pixels.
    void modelToScreen(const mgPoint_c& p, double* x, double* y) const;
    // The screen point over a point of the top model, rounded to pixels.
    CPoint modelToScreenPt(const mgPoint_c& p) const;
    // The ray under a screen point, in the top model: its point in the
    // view's plane through the origin, its direction into the screen; depth
    // is the host's and answered 0. 1 done.
    int mapScreenPtToModelData(const CPoint& pt, mgPoint_c& rayPoint, mgVector_c& rayDirection, double& depth) const;
    // What the cursor is over while something is dragged: a point of the
    // model (the drop lands there) or empty space (null).
    void setCursorHit(const mgPoint_c* modelPoint);
    const mgPoint_c* getCursorHit() const { return m_hasHit ? &m_hit : nullptr; }
    // The component the host shows under the cursor while a component is
    // dragged into the view (not owned), or null.
    moComponent_c* getDragComponent() const { return m_dragComponent; }
    void setDragComponent(moComponent_c* c) { m_dragComponent = c; }
    // Turns the view to look straight at the last selected item that lies
    // in a plane: a sketch feature, along its plane's normal (a sketch of no
    // plane lies in its XY plane). The scale stays. The int is the host's.
    // 1 turned, 0 when no selected item lies in a plane.
    int OnViewNormalto(int);
    // Fits what the view shows into it: its look only, logged as "view
    // fitted" (the arguments are the host's).
    void zoomToFit(int, int, double);
    // The host's flag of the view that lets a manipulator clicked without a
    // drag become the document's move manipulator (1 unless set).
    int getManipulatorPickFlag() const { return m_manipulatorPick; }
    void setManipulatorPickFlag(int f) { m_manipulatorPick = f; }
    // The view's window: host commands posted to it are the view's own
    // (497: the properties of the selection), logged as "view command <id>".
    // Made on first use, freed with the view.
    CWnd* getViewWindow();

private:
    uiModelDoc_c* m_doc;
    uiModelFrame_c* m_frame;
    int m_hlrQuality = 0;
    int m_needsRebuild = 0;
    mgXform_c m_orientation;
    double m_scale = 1000.0;  // a pixel a millimetre
    long m_clientWidth = 0;
    long m_clientHeight = 0;
    mgPoint_c m_hit;
    int m_hasHit = 0;
    moComponent_c* m_dragComponent = nullptr;
    std::shared_ptr<CWnd> m_window;
    int m_manipulatorPick = 1;
};
