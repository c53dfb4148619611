#pragma once
#include "geom/mgPoint.h"
#include "geom/mgXform.h"
#include "qmlexport.h"

#include <map>

class gcCurve_w;
class moModel_c;
class uiModelDoc_c;

// The draw manager of a document: temporary graphics drawn over the model
// by id (a preview of a curve, with its line width and colour), the view's
// zoom to a box and its pan/zoom transform. The stand-in draws nothing; each
// change is logged:
//   "temporary graphic <id> width <w> colour <c>"
//   "temporary graphic <id> destroyed"
//   "view zoomed to box <x0> <y0> <z0> <x1> <y1> <z1>" (%.4g)
//   "view pan zoom saved" / "view pan zoom restored"
class QMLAPI uiDocDrawMan_c {
public:
    // The draw manager of the document (made on first use, kept until the
    // host forgets the document with forget).
    static uiDocDrawMan_c* of(const uiModelDoc_c* doc);
    static void forget(const uiModelDoc_c* doc);

    // Draws (or draws again) temporary graphic id: a copy of the curve
    // (the draw manager keeps the copy) in the line width and colour. The
    // host's further arguments are not used.
    void updateTempGraphic(const gcCurve_w* curve, int id, int width, int colour);
    // 1 when temporary graphic id was up and is taken away.
    int destroyTempGraphic(int id, int = 1, void* = nullptr);
    int hasTempGraphic(int id) const { return m_graphics.count(id) ? 1 : 0; }
    int getTempGraphicWidth(int id) const;
    int getTempGraphicColour(int id) const;
    int tempGraphicCount() const { return static_cast<int>(m_graphics.size()); }

    // The view zooms so that the box fills it; the ints and the factor are
    // the host's.
    void zoomToBox(const mgPoint_c& low, const mgPoint_c& high, int = 1, int = 0, double = 1.0);
    int zoomCount() const { return m_zooms; }
    // The view's pan/zoom transform (the identity until set).
    mgXform_c getPanZoomXform() const;
    void setPanZoomXform(const mgXform_c& x);

    // The helper of the sketch user objects drawn along splines (their
    // count): the route rebuild resets it, as the splines it drew for may go.
    // Logged as "spline helper reset".
    void addSplineUserObject() { ++m_splineUserObjects; }
    int splineUserObjectCount() const { return m_splineUserObjects; }
    void resetSplineUserObjectHelper();
    // All views of the document drawn again (pixels: logged as "views
    // redrawn"); counted.
    void EfficientUpdateAllViews(void* view, int, int, int repaint);
    int viewRedraws() const { return m_redraws; }
    // The host's graphics model of a model made again from its state (what
    // the views draw); counted, with the model last updated (not owned).
    // Logged as "graphics model updated".
    void updateGraphicsModel(const moModel_c* model);
    int graphicsModelUpdates() const { return m_modelUpdates; }
    const moModel_c* lastGraphicsModel() const { return m_lastModel; }

    // The host's rendering, suspended while the model changes in many steps:
    // nested suspensions count, the last resume draws again. Logged as
    // "rendering suspended" / "rendering resumed"; the wait cursor shown
    // meanwhile is pixels ("wait cursor shown" / "wait cursor hidden").
    static void suspendRendering();
    static void resumeRendering();
    static int isRenderingSuspended();

    ~uiDocDrawMan_c();

private:
    uiDocDrawMan_c() = default;
    struct graphic_s {
        gcCurve_w* curve = nullptr;
        int width = 1;
        int colour = 0;
    };
    std::map<int, graphic_s> m_graphics;
    mgXform_c m_panZoom;
    int m_zooms = 0;
    int m_splineUserObjects = 0;
    int m_redraws = 0;
    int m_modelUpdates = 0;
    const moModel_c* m_lastModel = nullptr;
};
