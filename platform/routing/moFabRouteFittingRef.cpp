/*
 * Ties a fitting's component to the sketch entity it stands on, and for elbows works out where the
 * part must sit. The record owns its entity handle, and copying and comparing treat that handle by
 * value, so a copy never shares it. Fitting an elbow goes from the arc and the part's
 * configuration values through placementOnArc to the component's transform, which is written only
 * if it differs. checkedUpdate tries this plain fit first and turns to customUpdate only for
 * elbows with the custom flag.
 */
#include "routing/moFabRouteFittingRef.h"
#include "geom/mgXform.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "routing/moElbowFittingSpecification.h"
#include "routing/moInLineFittingsByPoint.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moRouteLibrary.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgEntHandle.h"
#include "sketch/utStatus.h"

#include <cmath>
#include <memory>

IMPLEMENT_DYNAMIC(moFabRouteFittingRef_c, moFabRouteCompFactory_c)

moFabRouteFittingRef_c::~moFabRouteFittingRef_c() {
    delete m_handle;
}

// Setting the handle already held must do nothing, since the delete below would free the very
// object about to be stored. The by-point lookup is told only after the new handle is in place.
void moFabRouteFittingRef_c::setHandle(sgEntHandle* h) {
    if (h == m_handle) return;
    delete m_handle;
    m_handle = h;
    inLineFittingsByPoint::changed(getRoute());
}

// The handle is cloned because both records delete theirs. A field added to this class has to be
// added here and in hasFittingFieldsOf, or isCloneNow would accept an outdated copy.
void moFabRouteFittingRef_c::copyFittingInto(moFabRouteFittingRef_c* to) const {
    to->setUsesSpecificConnectionPoint(usesSpecificConnectionPoint());
    to->setHandle(m_handle ? m_handle->clone() : nullptr);
    to->m_customAngle = m_customAngle;
    to->m_customFlag = m_customFlag;
    to->m_updateKind = m_updateKind;
    to->m_libraryFile = m_libraryFile;
    to->m_changedFile = m_changedFile;
}

moFabRouteFittingRef_c* moFabRouteFittingRef_c::clone() const {
    auto* c = new moFabRouteFittingRef_c(getRoute(), getComponent());
    copyFittingInto(c);
    return c;
}

bool moFabRouteFittingRef_c::isCloneNow(const moFabRouteFittingRef_c& copy) const {
    return GetRuntimeClass() == RUNTIME_CLASS(moFabRouteFittingRef_c) && hasFittingFieldsOf(copy);
}

// Both records must be of exactly the same class. Handles are compared by what they refer to,
// since a clone holds a different object; two missing handles count as equal.
bool moFabRouteFittingRef_c::hasFittingFieldsOf(const moFabRouteFittingRef_c& copy) const {
    const sgEntHandle* c = copy.m_handle;
    return copy.GetRuntimeClass() == GetRuntimeClass() && getRoute() == copy.getRoute() &&
           getComponent() == copy.getComponent() && (m_handle && c ? *m_handle == *c : !m_handle && !c) &&
           usesSpecificConnectionPoint() == copy.usesSpecificConnectionPoint() && m_customAngle == copy.m_customAngle &&
           m_customFlag == copy.m_customFlag && m_updateKind == copy.m_updateKind &&
           m_libraryFile == copy.m_libraryFile && m_changedFile == copy.m_changedFile;
}

int moFabRouteFittingRef_c::isElbow() const {
    return m_handle && m_handle->getType() == sgEntHandle::typeArc ? 1 : 0;
}

sgArcHandle* moFabRouteFittingRef_c::getArc() const {
    if (!isElbow() || !m_handle->isValid()) return nullptr;
    return new sgArcHandle(*m_handle);
}

// Each unsuppressed connection point is moved into assembly space and projected on the line. From
// end (0,0,0) along +X with length 10, points at (2,0,0) and (5,0,0) give t = 2 and 5, so the
// joint is (5,0,0); one at (8,1,0) lies 1 off the line and is passed over.
int moFabRouteFittingRef_c::getJointOnLine(const mgPoint_c& end, const mgVector_c& along, double length,
                                           mgPoint_c* joint) const {
    moComponent_c* comp = getComponent();
    moModel_c* model = comp ? comp->getModel(0) : nullptr;
    if (!model) return 0;
    const mgXform_c x = comp->getTotalTransform();
    double best = -1.0;
    for (moConnectionPoint_c* cp : model->getConnectionPoints()) {
        if (!cp || cp->isSuppressed()) continue;
        const mgPoint_c at = cp->getPoint() * x;
        const double t = (at - end).dot(along);
        if (t < -1e-9 || t > length + 1e-9 || (end + along * t - at).length() > 1e-6) continue;
        if (t > best) {
            best = t;
            if (joint) *joint = at;
        }
    }
    return best >= 0.0 ? 1 : 0;
}

// The value on the configuration goes before the one on the part. If it is absent or does not read
// as a number, the part's property is used, and if that fails too the result is 0.
double moFabRouteFittingRef_c::getCentreToEnd() const {
    moModel_c* m = getComponent() ? getComponent()->getModel(0) : nullptr;
    double t = 0.0;
    if (!m) return t;
    // A configuration may give its own (a short-radius one, a custom copy).
    CString v;
    if (m->configurationMgr()->getConfigProperty(CString(), L"Centre To End", &v)) {
        std::map<std::wstring, std::wstring> one{{L"Centre To End", v.str()}};
        if (moRouteLibrary_c::number(one, L"Centre To End", &t)) return t;
    }
    moRouteLibrary_c::number(m->customProperties(), L"Centre To End", &t);
    return t;
}

namespace {
// Where an elbow of the radius sits on the arc: its corner point (the
// part origin) where the tangents at the arc's ends meet, its first leg
// (+X) towards the arc's start and the second in the plane of the arc.
bool placementOnArc(const sgArcHandle& arc, double radius, mgXform_c* placed) {
    const double sweep = arc.getAngle();
    mgPoint_c c = arc.getCenter(), s = arc.getStartPoint(), e = arc.getEndPoint();
    mgVector_c bis = (s - c) + (e - c);
    // Start and end lie opposite each other across the centre: their directions cancel out and no
    // corner exists.
    if (bis.isZero(1e-12)) return false;
    // The corner lies on the bisector at radius / cos(sweep / 2) from the centre. With centre
    // (0,0,0), radius 1, start (1,0,0) and end (0,1,0), that is 1.414 away, at (1,1,0).
    mgPoint_c corner = c + bis.normalised() * (radius / std::cos(sweep / 2.0));
    mgVector_c x = (s - corner).normalised();
    mgVector_c z = x.cross(e - corner).normalised();
    *placed = mgXform_c::frame(corner, x, z.cross(x), z);
    return true;
}
// Compares orientation only; callers that care about position have to compare the translation
// themselves.
bool rowsDiffer(const mgXform_c& a, const mgXform_c& b) {
    for (int i = 0; i < 3; ++i)
        if ((a.row(i) - b.row(i)).length() > 1e-12) return true;
    return false;
}
}  // namespace

// `*changed` is only ever raised to 1, so the caller has to clear it beforehand.
int moFabRouteFittingRef_c::update(moPipeSketchMap_c* map, int* changed, int, int) {
    std::unique_ptr<sgArcHandle> arc(getArc());
    moComponent_c* comp = getComponent();
    moModel_c* m = comp ? comp->getModel(0) : nullptr;
    if (!arc || !m) return 0;
    const CString config = m->getCurrentConfiguration();
    double radius = 0.0;
    if (!moElbowFittingSpecification_c::fitsArc(m, config, arc->getRadius(), arc->getAngle()) ||
        !moElbowFittingSpecification_c::configValues(m, config, nullptr, &radius, nullptr))
        return 0;
    mgXform_c placed;
    // Placed with the configuration's radius, not the arc's; the fit test above has already held
    // the two to within tolerance.
    if (!placementOnArc(*arc, radius, &placed)) return 0;
    bool moved = (comp->getTransform().getTranslation() - placed.getTranslation()).length() > 1e-12;
    // Writing the transform only on a real difference keeps a repeated update of an unmoved elbow
    // from reporting a change.
    if (moved || rowsDiffer(comp->getTransform(), placed)) {
        comp->setTransform(placed);
        if (changed) *changed = 1;
    }
    // Registered even when nothing moved, as the map needs to know of every elbow that fits.
    if (map) map->registerElbow(arc.get());
    return 1;
}

int moFabRouteFittingRef_c::checkedUpdate(moPipeSketchMap_c* map, int* changed, int, int, utStatus_c* status) {
    if (status) status->resetError(utStatus_c::ok);
    if (update(map, changed, 0, 0)) return 1;
    // The flag is tested first, so the part of an ordinary elbow is not altered to make it fit.
    if (m_customFlag && customUpdate(map, changed, 0, 0, 0)) {
        // Set even if the component stayed where it was, because the part itself has been changed.
        if (changed) *changed = 1;
        if (status) status->resetError(utStatus_c::failed);
        return 1;
    }
    if (status) status->resetError(utStatus_c::failed);
    return 0;
}

int moFabRouteFittingRef_c::alignCompWithArc(const CObject*) {
    std::unique_ptr<sgArcHandle> arc(getArc());
    moComponent_c* comp = getComponent();
    mgXform_c placed;
    if (!arc || !comp || !placementOnArc(*arc, arc->getRadius(), &placed)) return 0;
    const mgXform_c now = comp->getTransform();
    if (!rowsDiffer(now, placed)) return 0;
    // Puts the old position back, so only the turn is applied. The arc's own radius could be used
    // above for that reason: it affects the corner but not the axes.
    placed.setTranslation(now.getTranslation());
    comp->setTransform(placed);
    return 1;
}
