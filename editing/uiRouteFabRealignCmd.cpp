/*
 * Lets the user step an in-line fitting through the drop aligner's orientations and keep one. The
 * constructor does all the preparation: it checks the fitting, builds the aligner, stores the
 * state to go back to and shows the first orientation. Keys then move m_current, and
 * applySnapXform carries it over to the component. The command finishes through iDone, which
 * records the result in the route's properties and errors, or through iAbort, which restores the
 * stored placement and alignment.
 */
#include "editing/uiRouteFabRealignCmd.h"
#include "app/messageBox.h"
#include "editing/rtRealignUndoObject.h"
#include "editing/uiRouteFabRealignMode.h"
#include "geom/mgXform.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteStatusBarUtils.h"
#include "routeservices/ADisplayError.h"
#include "routeservices/routeMessageIds.h"
#include "routeservices/rtErrorManager.h"
#include "routing/ABaseError.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "ui/uiBaseView.h"
#include "ui/uiComponentMoveUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRoutingDropAligner.h"
#include "win/messageQueue.h"
#include "win/suKeyState.h"

#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(uiRouteFabRealignCmd_c, uiCommand_c)

using Quellmarin::Routing::Errors::RotateAReducerError;
using Quellmarin::Routing::Errors::rtErrorManager;

namespace {
constexpr int kOrientationPrompt = 12751;
const wchar_t* const kRealignUndo = L"Realign Fitting";
}  // namespace

uiRouteFabRealignCmd_c::uiRouteFabRealignCmd_c(uiModelDoc_c* document, moFabRouteInLineFittingRef_c* fitting,
                                               moFabricatedRoute_c* route)
    : uiCommand_c(document, new uiRouteFabRealignMode_c(), 0), m_fitting(fitting), m_route(route) {
    // A fitting without its component or point leaves the command without
    // an aligner: its keys and its end then change nothing.
    if (!fitting || !fitting->getComponent() || !fitting->getComponent()->getModel(0)) return;
    m_fittingRef = fitting->getComponent();
    m_fittingPoint = fitting->getHandle();
    // From here on m_fittingPoint is either null or a real point, which the conversions to
    // sgPointHandle below and in iDone depend on.
    if (!m_fittingPoint || !m_fittingPoint->isPoint()) {
        m_fittingPoint = nullptr;
        return;
    }
    // Only a mate that holds the fitting in the configuration now shown
    // stops the realignment: one suppressed there holds nothing.
    const moConfigurationMgr_c* configs =
        document && document->getModel() ? document->getModel()->configurationMgr() : nullptr;
    if (m_fittingRef->hasActiveMates(configs ? configs->getActiveName() : CString(), nullptr)) {
        refuse();
        return;
    }
    uiBaseView_c* view = document ? document->activeBrepView() : nullptr;
    if (!view) return;
    m_aligner = std::make_unique<uiRoutingDropAligner_c>(m_fittingRef, view, m_fittingRef->getModel(0),
                                                         sgPointHandle(*m_fittingPoint), 0, 0);
    m_aligner->setJunctionTransparency(1);
    // With a single orientation there is nothing to turn to.
    const int count = m_aligner->getNumberOfXforms();
    if (count < 2) {
        refuse();
        return;
    }
    // Made while the fitting still lies where it was: applySnapXform at the end of this
    // constructor may already move it. A component without a parent is recorded through its own
    // model.
    auto* move = new uiComponentMoveUndoObject_c(
        document, route ? route->getRouteSketch() : nullptr,
        std::vector<moModel_c*>{m_fittingRef->parent() ? m_fittingRef->parent() : m_fittingRef->getModel(0)});
    move->setName(kRealignUndo);
    m_undo = std::make_unique<rtRealignUndoObject_c>(move, route, static_cast<unsigned>(m_fittingPoint->getIndex()),
                                                     sgPointHandle(*m_fittingPoint).getPoint());
    // The orientation the fitting lies in now; one that is none of them
    // gives way to the first.
    const mgXform_c now = m_fittingRef->getTransform();
    m_startXform = std::make_unique<mgXform_c>(now);
    // Taken before the first turn, because applySnapXform clears the alignment.
    m_startAlignment = std::make_unique<sgLineHandle>(fitting->getAlignmentLine());
    for (int i = 0; i < count; ++i) {
        mgXform_c x;
        // The tolerance absorbs rounding in the transforms. If index 2 of 4 matches, m_current
        // becomes 2 and the first Tab shows 3.
        if (m_aligner->getSnapXform(i, 0, x) && now.equals(x, 1e-9)) {
            m_current = i;
            break;
        }
    }
    // Needed even when the current orientation was found, as it also works out the alignment
    // afresh.
    applySnapXform(view);
    setCommandState(uiBaseCommand_c::kHostStateAlternatives);
    // The prompt stays while the command runs.
    m_prompt = std::make_unique<uiRouteStatusBarUtils_c>(0, 0);
    // The prompt's text takes the number of orientations as its argument.
    m_prompt->setPrompt(ut_FormatString1(kOrientationPrompt, CString(std::to_wstring(count).c_str())));
}

// Defined here because the header only declares the classes its unique_ptr members hold, and
// deleting them needs the full types.
uiRouteFabRealignCmd_c::~uiRouteFabRealignCmd_c() = default;

// The mark makes the caller that created the command delete it instead of running it.
void uiRouteFabRealignCmd_c::refuse() {
    ui_MessageBoxId(kMsgCannotRealign, MB_ICONEXCLAMATION);
    m_endedEarly = 1;
    done();
}

int uiRouteFabRealignCmd_c::getOrientationCount() const {
    return m_aligner ? m_aligner->getNumberOfXforms() : 0;
}

void uiRouteFabRealignCmd_c::applySnapXform(uiBaseView_c* view) {
    if (!m_aligner || !m_fittingRef) return;
    const int count = m_aligner->getNumberOfXforms();
    // Wraps one step past either end: with 4 orientations, -1 becomes 3 and 4 becomes 0. onKeyDown
    // moves by one at a time, so no more is needed.
    if (m_current < 0) m_current = count - 1;
    if (m_current >= count) m_current = 0;
    mgXform_c x;
    // The index keeps its new value even if there is no transform for it, so the next Tab goes on
    // from there.
    if (!m_aligner->getSnapXform(m_current, 0, x)) return;
    m_fittingRef->setTransform(x);
    hostLogLine("realign orientation " + std::to_string(m_current) + " of " + std::to_string(count));
    if (view) view->refreshGraphics();
    // The alignment it was dropped with no longer holds; the fitting works
    // out the one of its new turn.
    if (m_fitting) {
        // Follows setTransform, so that the new alignment is worked out from the new placement.
        m_fitting->clearAlignmentInfo();
        m_fitting->updateAlignmentInfo();
    }
}

// Also reached from the mode's right button, which passes VK_TAB. Each key is reported as handled,
// even those that do nothing.
int uiRouteFabRealignCmd_c::onKeyDown(unsigned key, unsigned, unsigned) {
    if (key == VK_TAB) {
        // Nothing to cycle without an aligner.
        if (!m_aligner) return 1;
        // The high bit tells that Shift is held down now.
        m_current += (suGetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1;
        uiModelDoc_c* doc = getDocument();
        applySnapXform(doc ? doc->activeBrepView() : nullptr);
    } else if (key == VK_RETURN) {
        // The command may be gone after this, so no member is used on the way out.
        done();
    }
    return 1;
}

void uiRouteFabRealignCmd_c::iAbort() {
    // Dropped first, so createUndoObject has nothing to hand out for an aborted command.
    m_undo.reset();
    if (!m_aligner || !m_startXform) return;
    // With a tolerance of zero, even the smallest difference is put back.
    if (!m_fittingRef->getTransform().equals(*m_startXform, 0.0)) {
        m_fittingRef->setTransform(*m_startXform);
        hostLogLine("realign orientation given back");
        uiModelDoc_c* doc = getDocument();
        if (doc && doc->hasActiveBrepView()) doc->activeBrepView()->refreshGraphics();
    }
    // Outside the test above on purpose: after a full round of Tabs the placement can be the same
    // again, while the alignment was still cleared and recalculated.
    if (m_fitting && m_startAlignment) m_fitting->setAlignmentLine(*m_startAlignment);
    m_aligner->iDone();
}

// Ownership passes to the caller. When nothing changed, the object stays here and is freed with
// the command.
uiUndoObject_c* uiRouteFabRealignCmd_c::createUndoObject() {
    if (!m_undo || !m_undo->changedAnything()) return nullptr;
    return m_undo.release();
}

void uiRouteFabRealignCmd_c::iDone() {
    // Only a fitting that was offered its orientations has one to record.
    if (!m_aligner) return;
    // applySnapXform keeps the index from 0 to count - 1, so the remainder is 0 or 1: index 3 of 4
    // is odd, 2 is even.
    const bool odd = (m_current % 2) != 0;
    moPropertySketchMap_c* map = m_route ? m_route->getPropertySketchMap() : nullptr;
    if (map) {
        // The realigned fitting's properties are changed before the map as a whole is updated.
        if (odd) map->updatePropAfterRealignment(m_fitting);
        map->update();
        uiModelDoc_c* doc = getDocument();
        if (doc && doc->hasActiveBrepView()) doc->activeBrepView()->refreshGraphics();
    }
    if (Quellmarin::Routing::Errors::ABaseError::isEnabled() && m_route && m_fittingPoint) {
        if (rtErrorManager* errors = rtErrorManager::of(m_route)) {
            // The same point index the undo object was given in the constructor.
            const unsigned id = static_cast<unsigned>(m_fittingPoint->getIndex());
            if (odd) errors->addRotateAReducerError(id, sgPointHandle(*m_fittingPoint).getPoint());
            // An elbow's error can share the point's id: only the reducer's goes.
            else errors->removePointErrorsOfKind(id, RUNTIME_CLASS(RotateAReducerError));
        }
    }
    m_aligner->iDone();
}
