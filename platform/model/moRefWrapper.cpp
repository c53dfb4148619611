/*
 * Ties a mate's entity to a component by serial number and looks the component up anew whenever it
 * is needed. The constructor and replaceComponent() reduce a chain to its reference before taking
 * the serial, and isResolved() and describe() work from that serial. moCurveRef_w overrides both
 * to use a sketch entity id instead of a name.
 */
#include "model/moRefWrapper.h"
#include "model/moChainComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgEntHandle.h"

IMPLEMENT_DYNAMIC(moRefWrapper_c, CObject)
IMPLEMENT_DYNAMIC(moCurveRef_w, moRefWrapper_c)
IMPLEMENT_DYNAMIC(moSketchExtRef_w, moRefWrapper_c)

namespace {
// A chain stands for its last link: the component that exists in a model.
const moComponent_c* realComponent(const moComponent_c* comp) {
    if (comp && comp->IsKindOf(RUNTIME_CLASS(moChainComponent_c)))
        return static_cast<const moChainComponent_c*>(comp)->getReference();
    return comp;
}

std::string componentText(const moRefWrapper_c& w) {
    // Tested first because getComponent() gives null both for the assembly's own geometry and for
    // a deleted component.
    if (!w.hasComponent()) return "assembly";
    const moComponent_c* c = w.getComponent();
    return c ? toUtf8(c->name().str()) : "(deleted)";
}
}  // namespace

moRefWrapper_c::moRefWrapper_c(moComponent_c* comp, int kind, const CString& entityName)
    : m_kind(kind), m_entityName(entityName) {
    const moComponent_c* c = realComponent(comp);
    m_serial = c ? c->getSerial() : 0;
}

moComponent_c* moRefWrapper_c::getComponent() const {
    return m_serial ? moComponent_c::fromSerial(m_serial) : nullptr;
}

int moRefWrapper_c::replaceComponent(moComponent_c* comp, int) {
    const moComponent_c* c = realComponent(comp);
    // Leaving before the assignment keeps the old serial; storing 0 would turn the wrapper into a
    // reference to the assembly.
    if (!c) return 0;
    m_serial = c->getSerial();
    // A virtual call, so a curve looks in the new component's route sketch. The new serial stays
    // even when the answer is 0.
    return isResolved();
}

int moRefWrapper_c::establishExternalContext(int, int) {
    if (!getComponent()) return 0;
    m_externalContext = 1;
    return 1;
}

int moRefWrapper_c::isResolved() const {
    // Serial 0 means the assembly's own geometry, which counts as resolved without a lookup.
    if (!m_serial) return 1;
    const moComponent_c* c = getComponent();
    const moModel_c* m = c ? c->getModel(0) : nullptr;
    if (!m) return 0;
    // Planes, axes and faces are the part's own features, which the
    // stand-in's parts name but do not list: a named one is taken as there.
    if (m_kind == kindPoint) return m->findConnectionPoint(m_entityName) ? 1 : 0;
    return m_entityName.IsEmpty() ? 0 : 1;
}

std::string moRefWrapper_c::describe() const {
    return componentText(*this) + ":" + toUtf8(m_entityName.str());
}

moCurveRef_w::moCurveRef_w(moComponent_c* comp, unsigned sketchEntityId)
    : moRefWrapper_c(comp, kindCurve, CString()), m_id(sketchEntityId) {}

int moCurveRef_w::isResolved() const {
    const moComponent_c* c = getComponent();
    moModel_c* m = c ? c->getModel(0) : nullptr;
    moFabricatedRoute_c* route = routeOfModel(m);
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!sk) return 0;
    // Undoes index × 3 + type − 1: id 7 gives index 2 and type 2.
    return sgEntHandle(sk, static_cast<int>(m_id / 3), static_cast<int>(m_id % 3) + 1).isValid();
}

std::string moCurveRef_w::describe() const {
    return componentText(*this) + ":sketch " + std::to_string(m_id);
}
