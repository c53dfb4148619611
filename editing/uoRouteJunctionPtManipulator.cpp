/*
 * Shows a triad with spline arrows at a sketch junction and turns a drag of it into new spline
 * tangents. create places the triad, gives it the tangent record of a selected sketch point if
 * there is one, and makes an arrow for each tangent. During a drag the proxy calls
 * runManipulatorMoveRotate, which turns the arrows but leaves the record alone; onEndDrag then
 * copies the arrow directions into the record and refits the splines. Arrows and tangents are
 * paired by their order, so the arrows must be made again when the record is replaced.
 */
#include "editing/uoRouteJunctionPtManipulator.h"
#include "app/CAmApp.h"
#include "editing/junctionSplineTangents.h"
#include "editing/uoRouteJunctionPtManipulatorProxy.h"
#include "geom/mgXform.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "sketch/sgEntHandle.h"
#include "ui/gfxTGOFixedLengthArrow.h"
#include "ui/uiBaseView.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"
#include "win/suKeyState.h"

IMPLEMENT_DYNAMIC(uoRouteJunctionPtManipulator_c, uoAxisManipulator_c)

namespace {
constexpr unsigned long kColours[8] = {0xffff00, 0xc00000, 0xc00000, 0xc00000, 0xff00ff, 0xff00ff, 0xff00ff, 0xc0c0c0};
constexpr int kArrowColourIndex = 3;

// Only the high bit is tested, which Windows sets while a key is down; the low toggle bit is
// ignored.
bool held(int vk) {
    return (suGetKeyState(vk) & 0x8000) != 0;
}
}  // namespace

uoRouteJunctionPtManipulator_c::uoRouteJunctionPtManipulator_c(uiModelDoc_c* document, unsigned, int,
                                                               const mgPoint_c& origin, unsigned,
                                                               const mgUnitVector_c& x, const mgUnitVector_c& y,
                                                               const mgUnitVector_c& z, const unsigned long colours[8],
                                                               int, int, int, int, unsigned)
    : uoAxisManipulator_c(document) {
    setManipulatorColors(colours);
    place(origin, x, y, z, 0);
}

uoRouteJunctionPtManipulator_c::~uoRouteJunctionPtManipulator_c() {
    for (gfxTGOFixedLengthArrow_c* a : m_arrows) delete a;
    m_arrows.clear();
    delete m_tangents;
    delete m_ownProxy;
}

uoRouteJunctionPtManipulator_c* uoRouteJunctionPtManipulator_c::create(uiModelDoc_c* document, mgPoint_c* point,
                                                                       mgUnitVector_c* x, mgUnitVector_c* y,
                                                                       mgUnitVector_c* z, void* page) {
    const mgPoint_c origin = point ? *point : mgPoint_c();
    mgUnitVector_c axes[3] = {mgUnitVector_c::xAxis(), mgUnitVector_c::yAxis(), mgUnitVector_c::zAxis()};
    moModel_c* target = document ? document->getEditTargetModel() : nullptr;
    // A model edited inside another document has its own placement there, so the default axes are
    // turned with it.
    if (target && target != document->getModel() && target->getSelfComponent()) {
        const mgXform_c placement = target->getSelfComponent()->getTotalTransform();
        for (mgUnitVector_c& a : axes) a = placement.transform(a);
    }
    // Directions from the caller replace the defaults after the transform, so they are used as
    // given.
    if (x) axes[0] = *x;
    if (y) axes[1] = *y;
    if (z) axes[2] = *z;
    auto* m = new uoRouteJunctionPtManipulator_c(document, 127, 1, origin, 40, axes[0], axes[1], axes[2], kColours, 2,
                                                 4, 2, -1, 0);
    m->m_ownProxy = new uoRouteJunctionPtManipulatorProxy_c(m, page);
    // The junction: the last selected point of a sketch.
    uiSelectionMan_c* selection = document ? document->getSelectionMan() : nullptr;
    std::vector<uoSelectedObj_c*> points =
        selection ? selection->getSelectedObjects(uoSelType_sketchPoint) : std::vector<uoSelectedObj_c*>();
    sgEntHandle* entity = points.empty() ? nullptr : points.front()->getSketchEntity();
    // The manipulator owns the record from here on. It must be set before createSplineArrows,
    // which makes nothing without tangents.
    if (entity && entity->isPoint()) m->setSplineTangents(new junctionSplineTangents_s(entity));
    m->createSplineArrows();
    m->setProxy(m->m_ownProxy);
    return m;
}

void uoRouteJunctionPtManipulator_c::setSplineTangents(junctionSplineTangents_s* tangents) {
    // Setting the record already held must do nothing, or the delete below would free it and leave
    // m_tangents dangling.
    if (tangents == m_tangents) return;
    delete m_tangents;
    m_tangents = tangents;
}

void uoRouteJunctionPtManipulator_c::createSplineArrows() {
    if (!m_tangents || !m_tangents->tangents) return;
    for (gfxTGOFixedLengthArrow_c* a : m_arrows) delete a;
    m_arrows.clear();
    uiModelDoc_c* doc = am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
    for (const auto& [id, tangent] : *m_tangents->tangents) {
        auto* arrow =
            new gfxTGOFixedLengthArrow_c(doc ? doc->getModel() : nullptr, iGetManipulatorColor(kArrowColourIndex),
                                         getPosition(), mgUnitVector_c(tangent), 2.0, 90.0, 6.0, 5.0, 0.6, 0.0, 20);
        arrow->initialise();
        arrow->show();
        m_arrows.push_back(arrow);
    }
}

void uoRouteJunctionPtManipulator_c::runManipulatorMoveRotate(int handle, int, int) {
    uiModelDoc_c* doc = am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
    uiBaseView_c* view = doc && doc->hasActiveBrepView() ? doc->activeBrepView() : nullptr;
    // The second flag is raised only for handles 4 to 6 with the left button down: handle 5 then
    // gives 1 and 1, handle 8 gives 1 and 0.
    setDragFlags(handle != 0 ? 1 : 0, held(VK_LBUTTON) && handle >= 4 && handle <= 6 ? 1 : 0);
    if (handle < 7 || handle > 9 || !doc) return;
    if (!held(VK_LBUTTON) && !held(VK_RBUTTON)) return;
    const mgPoint_c centre = isTriadOn() ? getPosition() : mgPoint_c();
    const mgVector_c axis = getMoveDirection();
    if (axis.isZero()) return;
    // The arrows already carry the earlier turns, so only the change since the previous step is
    // applied: from 0.30 to 0.35 they turn by 0.05.
    const double step = getCurrentAngle() - getPreviousAngle();
    mgVector_c axes[3];
    getAxes(&axes[0], &axes[1], &axes[2]);
    mgXform_c turn;
    // Both directions are normalised before they are compared, so their lengths don't matter, but
    // an axis pointing the opposite way is no match.
    for (const mgVector_c& a : axes)
        if (mgUnitVector_c(axis).isEqual(mgUnitVector_c(a), 1e-12)) {
            turn = mgXform_c::rotationAt(centre, a, step);
            break;
        }
    rotateArrows(turn);
    if (view) view->refreshGraphics();
}

void uoRouteJunctionPtManipulator_c::rotateArrows(const mgXform_c& turn) {
    for (gfxTGOFixedLengthArrow_c* a : m_arrows)
        a->setPositionAndDirection(a->getPosition(), turn.transform(a->getDirection()));
}

void uoRouteJunctionPtManipulator_c::applyTangentsAndRefit() {
    // Equal counts keep the index below inside m_arrows.
    if (!m_tangents || !m_tangents->tangents || m_tangents->tangents->size() != m_arrows.size()) return;
    size_t i = 0;
    for (auto& [id, tangent] : *m_tangents->tangents) {
        // The arrow gives only a direction, so it is scaled by the old length: tangent (3, 0, 0)
        // with arrow (0, 1, 0) becomes (0, 3, 0).
        tangent = mgVector_c(m_arrows[i++]->getDirection()) * tangent.length();
    }
    m_tangents->refitSplines();
}

void uoRouteJunctionPtManipulator_c::onEndDrag(int flag) {
    // The splines are refitted first, so the refresh below works on their new shape.
    applyTangentsAndRefit();
    uoAxisManipulator_c::onEndDrag(flag);
    if (uiModelDoc_c* doc = am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr) QmlGrModelRefresh(doc);
}
