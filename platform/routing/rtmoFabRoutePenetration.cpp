// The penetrating kinds of tube reference.
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "routing/moFabRouteSlopedPipeRef.h"
#include "routing/rtmoFabRoutePenetratingSlopePipeRef.h"
#include "routing/rtmoFabRoutePenetratingTube.h"

IMPLEMENT_DYNAMIC(moFabRouteSlopedPipeRef_c, moFabRouteTubeRef_c)
IMPLEMENT_DYNAMIC(rtmoFabRoutePenetratingTube_c, moFabRouteTubeRef_c)
IMPLEMENT_DYNAMIC(rtmoFabRoutePenetratingSlopePipeRef_c, moFabRouteTubeRef_c)

namespace {
// A reference without a component is still logged, under a fixed text.
void logCutsCleaned(const moFabRouteTubeRef_c* t) {
    moComponent_c* c = t->getComponent();
    hostLogLine("penetration cuts cleaned " + (c ? toUtf8(c->name().str()) : std::string("(no component)")));
}
}  // namespace

// With the made flag cleared, getPenetrationCut answers 0 before it reads the stored cut place,
// which can therefore stay as it is.
void rtmoFabRoutePenetratingTube_c::cleanPenetrationCuts() {
    m_cut = 0.0;
    m_cutMade = 0;
    m_cutSignature.clear();
    logCutsCleaned(this);
}
// The penetration point and the removed flag are kept, so a new setCut is enough to make a cut
// again.
void rtmoFabRoutePenetratingSlopePipeRef_c::cleanPenetrationCuts() {
    m_cut = 0.0;
    m_cutMade = 0;
    m_cutSignature.clear();
    logCutsCleaned(this);
}

// The outer diameter is not among the base constructor's arguments and is carried over separately;
// no cut is taken over from the old tube.
rtmoFabRoutePenetratingTube_c::rtmoFabRoutePenetratingTube_c(const moFabRouteTubeRef_c* old, const sgPointHandle& at)
    : moFabRouteTubeRef_c(old->getRoute(), old->getComponent(), old->getTubeSegments()), m_point(at) {
    setTubeOuterDiameter(old->getTubeOuterDiameter());
}
