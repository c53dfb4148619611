/*
 * Records what happens to a document's view as plain state and log lines. One manager per document
 * is made on demand by of and held through perOwner_c until forget. Temporary graphics sit in a
 * map by id that owns its curve copies. Rendering suspension is separate from the managers: one
 * count serves all documents, shared by the static suspend and resume calls and by
 * QmlGrSuspendRenderingHelper_c, so the two kinds can nest in each other.
 */
#include "ui/uiDocDrawMan.h"
#include "gfx/QmlGrSuspendRenderingHelper.h"
#include "log/hostLog.h"
#include "model/perOwner.h"
#include "sketch/gcCurve.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {
using managers = perOwner_c<uiModelDoc_c, uiDocDrawMan_c>;
}  // namespace

uiDocDrawMan_c* uiDocDrawMan_c::of(const uiModelDoc_c* doc) {
    // The constructor is private, so the maker is a lambda written inside this member, where it
    // may be called.
    return managers::of(doc, [] { return new uiDocDrawMan_c(); });
}

void uiDocDrawMan_c::forget(const uiModelDoc_c* doc) {
    managers::forget(doc);
}

uiDocDrawMan_c::~uiDocDrawMan_c() {
    // The map entries hold raw pointers and free nothing themselves, so the curve copies go here.
    for (auto& [id, g] : m_graphics) gcCurve_w::destroy(g.curve);
}

void uiDocDrawMan_c::updateTempGraphic(const gcCurve_w* curve, int id, int width, int colour) {
    if (!curve) return;
    // A new id gets an entry with a null curve here; for a known id the former copy is destroyed
    // before the new one replaces it.
    graphic_s& g = m_graphics[id];
    gcCurve_w::destroy(g.curve);
    g.curve = new gcCurve_w(*curve);
    g.width = width;
    g.colour = colour;
    hostLogLine("temporary graphic " + std::to_string(id) + " width " + std::to_string(width) + " colour " +
                std::to_string(colour));
}

int uiDocDrawMan_c::destroyTempGraphic(int id, int, void*) {
    auto it = m_graphics.find(id);
    if (it == m_graphics.end()) return 0;
    gcCurve_w::destroy(it->second.curve);
    m_graphics.erase(it);
    hostLogLine("temporary graphic " + std::to_string(id) + " destroyed");
    return 1;
}

int uiDocDrawMan_c::getTempGraphicWidth(int id) const {
    auto it = m_graphics.find(id);
    return it == m_graphics.end() ? 0 : it->second.width;
}

int uiDocDrawMan_c::getTempGraphicColour(int id) const {
    auto it = m_graphics.find(id);
    // An id that is not up answers -1, because 0 is the default colour of an entry.
    return it == m_graphics.end() ? -1 : it->second.colour;
}

void uiDocDrawMan_c::zoomToBox(const mgPoint_c& low, const mgPoint_c& high, int, int, double) {
    ++m_zooms;
    // The view's pan/zoom now centres the box and scales its diagonal to
    // the unit view.
    const double size = (high - low).length();
    // A box shrunk to a point keeps scale 1 instead of dividing by zero.
    const double k = size > 1e-12 ? 1.0 / size : 1.0;
    const mgPoint_c mid((low.x() + high.x()) / 2, (low.y() + high.y()) / 2, (low.z() + high.z()) / 2);
    // The shift is the scaled middle negated, which brings the middle to the origin. For a box
    // from (0,0,0) to (3,4,0) the diagonal is 5, k is 0.2 and the shift is (-0.3,-0.4,0); the
    // middle's x gives 1.5 * 0.2 - 0.3 = 0.
    m_panZoom = mgXform_c(mgVector_c(k, 0, 0), mgVector_c(0, k, 0), mgVector_c(0, 0, k),
                          mgVector_c(-mid.x() * k, -mid.y() * k, -mid.z() * k));
    char b[160];
    std::snprintf(b, sizeof b, "view zoomed to box %.4g %.4g %.4g %.4g %.4g %.4g", low.x(), low.y(), low.z(), high.x(),
                  high.y(), high.z());
    hostLogLine(b);
}

mgXform_c uiDocDrawMan_c::getPanZoomXform() const {
    return m_panZoom;
}

void uiDocDrawMan_c::setPanZoomXform(const mgXform_c& x) {
    m_panZoom = x;
    hostLogLine("view pan zoom restored");
}

void uiDocDrawMan_c::resetSplineUserObjectHelper() {
    m_splineUserObjects = 0;
    hostLogLine("spline helper reset");
}

void uiDocDrawMan_c::EfficientUpdateAllViews(void*, int, int, int) {
    ++m_redraws;
    hostLogLine("views redrawn");
}

void uiDocDrawMan_c::updateGraphicsModel(const moModel_c* model) {
    ++m_modelUpdates;
    m_lastModel = model;
    hostLogLine("graphics model updated");
}

namespace {
int& renderingSuspensions() {
    static int n = 0;
    return n;
}
}  // namespace

void uiDocDrawMan_c::suspendRendering() {
    if (renderingSuspensions()++ == 0) hostLogLine("rendering suspended");
    hostLogLine("wait cursor shown");
}

void uiDocDrawMan_c::resumeRendering() {
    hostLogLine("wait cursor hidden");
    // The test for a positive count keeps an unmatched resume from driving it below zero. With two
    // suspensions the first resume goes from 2 to 1 silently and the second reaches 0 and logs.
    if (renderingSuspensions() > 0 && --renderingSuspensions() == 0) hostLogLine("rendering resumed");
}

int uiDocDrawMan_c::isRenderingSuspended() {
    return renderingSuspensions() > 0 ? 1 : 0;
}

// The scoped form of the pair: it moves the same count but logs no wait cursor.
QmlGrSuspendRenderingHelper_c::QmlGrSuspendRenderingHelper_c() {
    if (renderingSuspensions()++ == 0) hostLogLine("rendering suspended");
}

QmlGrSuspendRenderingHelper_c::~QmlGrSuspendRenderingHelper_c() {
    if (renderingSuspensions() > 0 && --renderingSuspensions() == 0) hostLogLine("rendering resumed");
}
