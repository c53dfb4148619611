/*
 * Lets the user turn a dropped fitting through its possible placements at a picked sketch point,
 * then commits or discards it. The constructor previews the drop, counts the placements and either
 * ends the command at once or leaves it waiting for keys. onKeyDown recomputes the screen position
 * from the picked point before it acts on a key, and Return ends the command through done. iDone
 * and iAbort both pop the block state first and let the drop object go near their end.
 */
#include "editing/rtuiRouteFabFittingAdderCmd.h"
#include "app/uiDropObject.h"
#include "editing/uiRouteFabRealignMode.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "sketch/sgPointHandle.h"
#include "ui/uiBaseView.h"
#include "ui/uiBlockMan.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRoutingDropAligner.h"
#include "win/messageQueue.h"

#include <cmath>

IMPLEMENT_DYNAMIC(rtuiRouteFabFittingAdderCmd_c, uiCommand_c)

namespace {}  // namespace

rtuiRouteFabFittingAdderCmd_c::rtuiRouteFabFittingAdderCmd_c(uiModelDoc_c* document, uiDropObject_c* drop,
                                                             sgEntHandle* picked)
    : uiCommand_c(document, new uiRouteFabRealignMode_c(), 0), m_drop(drop) {
    if (picked && picked->isValid()) m_picked = new sgPointHandle(picked->getSketch(), picked->getIndex());
    uiModelDoc_c* dropped = m_drop ? m_drop->getDroppedDoc() : nullptr;
    if (!m_drop || !m_picked || !dropped || !dropped->getModel()) {
        m_endedEarly = 1;
        abort();
        return;
    }
    m_drop->preview(m_drop->getScreenX(), m_drop->getScreenY(), m_drop->getView());
    const int count =
        uiRoutingDropAligner_c(nullptr, m_drop->getView(), dropped->getModel(), *m_picked, 0, 0).getNumberOfXforms();
    // With 0 or 1 placements there is nothing to choose, so the command ends here; no block has
    // been pushed yet, and popBlock then does nothing.
    if (count < 2) {
        m_endedEarly = 1;
        done();
        return;
    }
    setCommandState(uiBaseCommand_c::kHostStateAlternatives);
    if (document && !document->blockMan().stackHasBlockState(uiBlockMan_c::BS_MODIFY_BLOCK)) {
        document->blockMan().pushBlockState(uiBlockMan_c::BS_MODIFY_BLOCK, nullptr, 1, nullptr, 1, nullptr, 0, 0);
        m_blockPushed = 1;
    }
}

rtuiRouteFabFittingAdderCmd_c::~rtuiRouteFabFittingAdderCmd_c() {
    releaseDrop();
    delete m_picked;
}

// The drop object is the application's: freeing it clears the application's
// pointer as well.
void rtuiRouteFabFittingAdderCmd_c::releaseDrop() {
    // Released only while the application still holds this same object; if it has moved on to
    // another drop, that one is left alone.
    if (m_drop && uiDropObject_c::get() == m_drop) uiDropObject_c::release();
    m_drop = nullptr;
}

void rtuiRouteFabFittingAdderCmd_c::popBlock() {
    uiModelDoc_c* doc = getDocument();
    if (!doc) return;
    // Only the block this command pushed: one that was on the stack before
    // it belongs to whoever pushed it.
    if (!m_blockPushed) return;
    doc->blockMan().popBlockState(nullptr, 0, 0);
    m_blockPushed = 0;
}

int rtuiRouteFabFittingAdderCmd_c::onKeyDown(unsigned key, unsigned, unsigned flags) {
    uiModelDoc_c* doc = getDocument();
    uiBaseView_c* view = doc && doc->hasActiveBrepView() ? doc->activeBrepView() : nullptr;
    if (!m_drop || !view || !m_picked) return 0;
    // iDone sets this flag around commit, so a key that arrives meanwhile is swallowed and cannot
    // start a second commit.
    if (m_committing) return 1;
    m_drop->setView(view);
    // The picked point on the screen: through the edit target's placement,
    // then the view's.
    mgPoint_c at = m_picked->getPoint();
    // The point is in the edited model's own coordinates; when a component is edited inside
    // another document, its total transform brings the point into that document's space.
    moModel_c* target = doc->getEditTargetModel();
    if (target && target != doc->getModel() && target->getSelfComponent())
        at = target->getSelfComponent()->getTotalTransform().transform(at);
    double x = 0.0, y = 0.0;
    view->modelToScreen(at, &x, &y);
    // Truncation goes toward zero: 120.9 becomes 120 and -0.5 becomes 0.
    m_drop->setScreenPoint(static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y)));
    if (key == VK_TAB) {
        m_drop->nextOrientation(flags == uiRouteFabRealignMode_c::kMadeUpKey ? 0 : 1);
        m_drop->preview(m_drop->getScreenX(), m_drop->getScreenY(), view);
    } else if (key == VK_RETURN) {
        done();
    }
    return 1;
}

void rtuiRouteFabFittingAdderCmd_c::iAbort() {
    popBlock();
    if (m_drop) {
        m_drop->erasePreview(m_drop->getView());
        m_drop->closeDrop(1);
        releaseDrop();
    }
}

void rtuiRouteFabFittingAdderCmd_c::iDone() {
    popBlock();
    if (!m_drop) return;
    m_abortable = 0;
    setCommandState(0);
    m_drop->erasePreview(m_drop->getView());
    m_committing = 1;
    setDoneResult(m_drop->commit());
    m_abortable = 1;
    uiBrowserMgr_c::buildTree(getDocument(), nullptr, 0, 0, true);
    // Released only after commit and the tree rebuild; the destructor's own call then finds null
    // and does nothing.
    releaseDrop();
    m_committing = 0;
}
