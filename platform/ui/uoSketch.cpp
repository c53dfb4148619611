/*
 * Runs a sketch edit: it holds the sketch, makes measured display dimensions in it and notes the
 * splines that may carry a flexible route. New dimensions go into the sketch first and then into a
 * list that this object frees when it is destroyed. Whether the edit is in an assembly's context
 * is found by searching the document's model down for the route that holds the sketch, then
 * climbing back up. One static pointer, shared by all edits, names the sketch the host pretends to
 * edit.
 */
#include "ui/uoSketch.h"
#include "geom/mgXform.h"
#include "log/hostLog.h"
#include "model/mo3DProfileFeature.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moDisplayDim.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgDimension.h"
#include "sketch/sgSketch.h"
#include "ui/modelDocSketch.h"
#include "ui/uiModelDoc.h"

#include <algorithm>
#include <string>

IMPLEMENT_DYNAMIC(uoSketch, CObject)

uoSketch::uoSketch(uiModelDoc_c* doc, moComponent_c* editComp, sgSketch* sketch, int, int, int, int)
    : m_doc(doc), m_editComp(editComp), m_sketch(sketch) {
    // A chain of components is the caller's to free once the edit has
    // started: the edit keeps its own copy.
    if (editComp && editComp->IsKindOf(RUNTIME_CLASS(moChainComponent_c)))
        m_editComp = m_ownChain = static_cast<moChainComponent_c*>(editComp)->copy();
}

namespace {
// Not owned; the destructor of the sketch it names resets it.
uoSketch* g_pretendEditing = nullptr;
}

uoSketch::~uoSketch() {
    if (g_pretendEditing == this) g_pretendEditing = nullptr;
    m_dims.deleteAll();
    // Null unless the constructor copied a chain, so a plain component passed by the caller is not
    // freed here.
    delete m_ownChain;
}

uoSketch* uoSketch::getPretendEditingSketch() {
    return g_pretendEditing;
}
void uoSketch::setPretendEditingSketch(uoSketch* s) {
    g_pretendEditing = s;
}

mo3DProfileFeature_c* uoSketch::getProfileFeatureInterface() const {
    return mo3DProfileFeature_c::cast(m_sketch);
}

void uoSketch::getSketchXform(mgXform_c* out, int) const {
    if (out) *out = mgXform_c();
}

namespace {
// The component whose model (a route sub-assembly) holds the sketch as its
// route sketch, searched from the model down; null when none.
const moComponent_c* componentHoldingSketch(const moModel_c* model, const sgSketch* sketch, int depth = 0) {
    // The depth limit ends the recursion even if the models were to contain each other.
    if (!model || depth > 32) return nullptr;
    for (const moComponent_c* c : model->getComponents()) {
        const moModel_c* m = c->getModel(0);
        if (isRouteAssembly(m)) {
            const moFabricatedRoute_c* r = static_cast<const moRouteAssembly_c*>(m)->getRoute();
            if (r && r->getRouteSketch() == sketch) return c;
        }
        if (const moComponent_c* found = componentHoldingSketch(m, sketch, depth + 1)) return found;
    }
    return nullptr;
}
}  // namespace

// With a document holding A, A holding B and B holding the route, the climb tests B, then A, and
// stops at the document's model untested. A route placed directly in the document's model gives 0,
// as does a sketch that no route holds.
int uoSketch::isBeingEditedInAssemContext() const {
    moModel_c* own = m_doc ? m_doc->getModel() : nullptr;
    const moComponent_c* c = componentHoldingSketch(own, m_sketch);
    // The assemblies between the route sub-assembly and the document's model.
    for (const moModel_c* m = c ? c->parent() : nullptr; m && m != own;) {
        if (m->isEditedInPlace()) return 1;
        const moComponent_c* oc = m->getOwnerComponent();
        m = oc ? oc->parent() : nullptr;
    }
    return 0;
}

moDisplayDim_c* uoSketch::makeDims(const mgPoint_c& textPoint, const sgEntHandle* first, const sgEntHandle* second,
                                   const sgEntHandle*, const mgXform_c&, const mgVector_c&, int* placed,
                                   int updateGraphics) {
    if (placed) *placed = 0;
    if (!m_sketch) return nullptr;
    if (!first || !first->isValid() || (second && !second->isValid())) return nullptr;
    const sgEntHandle* a = first;
    const sgEntHandle* b = second;
    if (a->getSketch() != m_sketch || (b && b->getSketch() != m_sketch)) return nullptr;
    // Distance is the default for two entities; a single arc gives a radius, another single entity
    // that is not a point a length, and two lines may turn it into an angle.
    int kind = sgDimension_s::distance;
    if (!b) {
        if (a->getType() == sgEntHandle::typePoint) return nullptr;
        kind = a->getType() == sgEntHandle::typeArc ? sgDimension_s::radius : sgDimension_s::length;
    } else if (a->getType() == sgEntHandle::typeLine && b->getType() == sgEntHandle::typeLine) {
        sgSegmentHandle la(*a), lb(*b);
        // Only directions matter: lines (0,0)-(10,0) and (0,5)-(10,5) are parallel and keep the
        // distance, while (0,0)-(10,0) and (0,0)-(0,10) give an angle.
        mgVector_c da = la.getEndPoint() - la.getStartPoint(), db = lb.getEndPoint() - lb.getStartPoint();
        // A line with itself has no distance to give: its angle (the caller
        // sets the value it shows).
        if (!da.isParallelTo(db) || (a->getType() == b->getType() && a->getIndex() == b->getIndex()))
            kind = sgDimension_s::angle;
    }
    // Added with value 0.0 because measuring needs the index this call returns; the measured value
    // is set right after. Index 0 is named D1.
    int i = m_sketch->addDisplayDim(kind, a, b, 0.0, 1, textPoint);
    if (i < 0) return nullptr;
    m_sketch->setDimValue(i, m_sketch->measureDim(i));
    auto* d = new moDisplayDim_c(m_sketch, i, CString(L"D" + std::to_wstring(i + 1)));
    d->setQuadrant(1);
    // The list owns the dimension from here on, so the caller must not free the returned pointer
    // or use it after this object is gone.
    m_dims.AddTail(d);
    if (placed) *placed = 1;
    hostLogLine("sketch dimension made " + toUtf8(d->getName().str()) + " graphics " + std::to_string(updateGraphics));
    return d;
}

mgPlane_c uoSketch::createRefPlane(uiModelDoc_c*, int) {
    hostLogLine("reference plane created");
    return mgPlane_c(mgPoint_c(0, 0, 0), mgVector_c(0, 0, 1));
}

uoSketch* modelDocSketch_c::moSketchInProgr(const uiModelDoc_c* doc) {
    return doc ? doc->getSketchInProgress() : nullptr;
}

int uoSketch::checkSplineForFlexibleRoute(const sgEntHandle* spline) {
    if (!spline || spline->getType() != sgEntHandle::typeSpline || spline->getSketch() != m_sketch ||
        !spline->isValid())
        return 0;
    // The index is stored once, yet a repeated check of the same spline is still logged and
    // answers 1.
    if (std::find(m_flexibleSplines.begin(), m_flexibleSplines.end(), spline->getIndex()) == m_flexibleSplines.end())
        m_flexibleSplines.push_back(spline->getIndex());
    hostLogLine("spline checked for flexible route " + std::to_string(spline->getIndex()));
    return 1;
}
