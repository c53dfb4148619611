/*
 * Drives a drag that either drops a route assembly as a saved copy or moves one connector of a
 * route, chosen by m_connectorMode. Entering the view finds the preview component, moving over it
 * hands the preview's mates to the component being moved, and dropping branches to one of two drop
 * routines. The moved component is hidden for the drag and shown again when the command ends. Base
 * class handlers do the general drag work, and the steps here are arranged around them. The page
 * pointer is used to report an Escape and the end of a drop.
 */
#include "editing/reuse/reUseRouteDragDropCmd.h"
#include "app/uiEnvironment.h"
#include "editing/reuse/reUseRouteIds.h"
#include "model/moAssembly.h"
#include "model/moBaseConfiguration.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moMateNGeoms.h"
#include "model/moModel.h"
#include "model/moReference.h"
#include "model/moRouteAssembly.h"
#include "routeservices/pageMessageLoop.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteCompUtils.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/suDynamicArray.h"
#include "ui/uiBaseView.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "win/messageQueue.h"

#include <memory>
#include <string>

IMPLEMENT_DYNAMIC(reUseRouteDragDropCmd_c, asmuiDragDropCmd_c)

reUseRouteDragDropCmd_c::reUseRouteDragDropCmd_c(uiModelDoc_c* doc, int connectorMode, moComponent_c* reference,
                                                 moFabRouteCompFactory_c* factory, uiDvePage_c* page)
    : asmuiDragDropCmd_c(doc), m_connectorMode(connectorMode), m_reference(reference), m_factory(factory),
      m_page(page) {
    // The component being moved stays hidden while its copy is dragged.
    if (m_reference) showMovedComponent(0);
}

// File mode leaves m_connectorMode at 0 and both the reference and the factory null, so onDrop
// takes the route assembly path and the show and hide calls do nothing.
reUseRouteDragDropCmd_c::reUseRouteDragDropCmd_c(uiModelDoc_c* doc, CString fileName, uiDvePage_c* page)
    : asmuiDragDropCmd_c(doc), m_fileName(fileName), m_abortable(1), m_editAfterDrop(1), m_page(page),
      m_changeRouteSketch(1) {}

reUseRouteDragDropCmd_c::~reUseRouteDragDropCmd_c() {
    // Covers the endings that did not show the component themselves. It reads the factory and the
    // reference, so both must still exist when the command is destroyed.
    showMovedComponent(1);
}

// The factory's component when a factory is set, else the reference.
moComponent_c* reUseRouteDragDropCmd_c::movedComponent() const {
    // A factory without a component answers null here; the reference does not stand in for it.
    if (m_factory) return m_factory->getComponent();
    return m_reference;
}

void reUseRouteDragDropCmd_c::showMovedComponent(int visible) {
    if (moComponent_c* c = movedComponent()) c->setVisibility(visible, 0, 0, nullptr);
}

int reUseRouteDragDropCmd_c::iRun() {
    iEnableDragDrop(0);
    return asmuiDragDropCmd_c::iRun();
}

void reUseRouteDragDropCmd_c::iAbort() {
    // Only an Escape tells the page: its own Cancel knows already.
    if (getOwner() && !m_notEscape) getOwner()->onESCHit();
    asmuiDragDropCmd_c::iAbort();
}

void reUseRouteDragDropCmd_c::iDone() {
    // Only a component held by a factory is shown at this point; a bare reference is shown by the
    // destructor.
    if (m_factory && m_factory->getComponent()) showMovedComponent(1);
    asmuiDragDropCmd_c::iDone();
}

int reUseRouteDragDropCmd_c::abortCommandWithESC() {
    const int saved = m_notEscape;
    // Lowered for the length of the abort, this makes iAbort report the Escape to the owner, and
    // makes OnCancelFromDve ignore a Cancel that the page sends in answer, so the abort does not
    // start twice.
    m_notEscape = 0;
    // The owner must be set before the abort, because iAbort reports to whatever getOwner returns.
    setOwner(m_page);
    uiModelDoc_c* doc = getDocument();
    abort();
    // A connector drag was made from the route sketch in edit: back to it.
    if (m_connectorMode == 1 && doc && doc->isAssemblyDoc()) {
        moModel_c* target = doc->getEditTargetModel();
        moFabricatedRoute_c* route = routeOfModel(target);
        // A page the edit's start waited on may have closed the document,
        // and this command with it.
        if (route && doc->hasValidEditTarget() &&
            !static_cast<uiAssemblyDoc_c*>(doc)->iDoEditSketch(target->getOwnerComponent(), route->getRouteSketch(), 1,
                                                               0) &&
            !stillOpen(doc))
            return 1;
    }
    // Reached only while the document is still open; the early return above avoids touching a
    // member of a command that may be gone.
    m_notEscape = saved;
    return 1;
}

void reUseRouteDragDropCmd_c::OnCancelFromDve() {
    // m_notEscape is 1 except while abortCommandWithESC is running.
    if (m_notEscape) abort();
}

void reUseRouteDragDropCmd_c::createDataSource(uiModelDoc_c* doc) {
    asmuiDragDropCmd_c::createDataSource(doc);
    m_sourceDoc = doc;
}

int reUseRouteDragDropCmd_c::onAddReferenceDrop(moReference_c* reference, mgPoint_c& point) {
    m_dropped = reference;
    return asmuiDragDropCmd_c::onAddReferenceDrop(reference, point);
}

int reUseRouteDragDropCmd_c::onDragEnter(uiBaseView_c* view, unsigned long keyState, const CPoint& point) {
    // The base class goes first, and the view is asked for its drag component afterwards.
    const int r = asmuiDragDropCmd_c::onDragEnter(view, keyState, point);
    moComponent_c* shown = view ? view->getDragComponent() : nullptr;
    if (shown && shown->IsKindOf(RUNTIME_CLASS(moReference_c))) m_dropped = static_cast<moReference_c*>(shown);
    if (!m_dropped || !m_reference) return r;
    // The preview takes the turn of the component being moved.
    m_dropped = moAssembly_c::getLastRef(m_reference->parent(), m_reference->getModel(0));
    // A component the route took from the assembly above it is previewed in
    // the route assembly being edited.
    if (!m_dropped && getDocument())
        m_dropped = moAssembly_c::getLastRef(getDocument()->getEditTargetModel(), m_reference->getModel(0));
    if (m_dropped) {
        mgXform_c turn = m_reference->getTransform();
        // Works on a copy of the transform, so the moved component keeps its own place. With the
        // translation cleared, the preview is turned but not shifted away from the cursor.
        turn.setTranslation(mgVector_c());
        m_dropped->catXform(turn, 0);
        m_dropped->m_dragFlag = 1;
    }
    return r;
}

int reUseRouteDragDropCmd_c::onDragOver(uiBaseView_c* view, unsigned long keyState, const CPoint& point) {
    const int r = asmuiDragDropCmd_c::onDragOver(view, keyState, point);
    // File mode has no moved component to take the mates, so it stops after the base class.
    if (!m_dropped || !m_connectorMode) return r;
    handMatesToMovedComponent(m_dropped);
    // Keeps the preview's latest placement after its mates have been handed over.
    m_dragXform = m_dropped->getTransform();
    if (m_factory && !m_factory->getComponent()) return r;
    showMovedComponent(0);
    return r;
}

int reUseRouteDragDropCmd_c::onDragLeave(uiBaseView_c* view) {
    // The preview it may name goes with the drag; entering again finds it anew.
    m_dropped = nullptr;
    return asmuiDragDropCmd_c::onDragLeave(view);
}

int reUseRouteDragDropCmd_c::onDrop(uiBaseView_c* view, unsigned long keyState, const CPoint& point) {
    // The last argument is the tubing flag, 0 for this command.
    if (!m_connectorMode) return dropRouteAssembly(view, keyState, point, 0);
    return dropConnector(view, keyState, point, 0);
}

int reUseRouteDragDropCmd_c::handMatesToMovedComponent(moComponent_c* copy) {
    if (!copy || !m_reference) return 0;
    suObList mates;
    // The mates are gathered into a local list first, so replacing their entities below does not
    // disturb the walk.
    copy->getMates(&mates, 0);
    int handed = 0;
    for (POSITION pos = mates.GetHeadPosition(); pos;) {
        auto* mate = static_cast<moMateNGeoms_c*>(mates.GetNext(pos));
        // A negative index means the mate has no entity of the copy. Where a mate has several,
        // only the one found here is handed over.
        const int i = mate->findEntityOf(copy);
        std::unique_ptr<moRefWrapper_c> moved(i >= 0 ? mate->getGeomAt(i)->copy() : nullptr);
        if (!moved) continue;  // no new entity can be made: the mate stays
        // The moved component as the assembly sees it (its chain from the top).
        std::unique_ptr<moComponent_c> component(moChainComponent_c::chainOf(m_reference));
        // The chain component belongs to this pass of the loop and is freed at its end, after the
        // mate has been rebuilt.
        moved->replaceComponent(component.get(), 1);
        // The new entity takes the same position in the mate, and release passes its ownership on,
        // so it is not freed here as well.
        mate->replaceEntityAt(i, moved.release());
        mate->createAfterReplace();
        ++handed;
        // During dragging the flag is down and the factory's state is left alone; only the mates
        // handed over in the actual drop update it.
        if (m_droppingConnector && m_factory) {
            m_factory->setStateFlag(1);
            m_factory->updateState(1, 1);
        }
    }
    return handed;
}

void reUseRouteDragDropCmd_c::endDrop(unsigned word) {
    // The page and the component are copied to locals because done may end this command's life;
    // nothing after that call reads a member.
    uiDvePage_c* page = m_page;
    moComponent_c* shown = m_factory ? m_factory->getComponent() : nullptr;
    done();
    if (shown) shown->setVisibility(1, 0, 0, nullptr);
    // Posting queues the message, so the page handles it after this call has returned instead of
    // inside it.
    if (page) PostMessageW(page, WM_REUSE_DROP_DONE, word, 0);
}

CString reUseRouteDragDropCmd_c::processAndGetRouteAssemblyName(CString name, uiModelDoc_c* doc) {
    std::wstring result = name.str();
    const std::wstring owner = doc && doc->getModel() ? doc->GetTitle().str() : std::wstring();
    auto replaceAll = [&result](const std::wstring& from, const std::wstring& to) {
        // The search goes on behind the inserted text, so a replacement that contains the searched
        // text cannot loop for ever. For example, "a^b^c" becomes "a-b-c".
        for (size_t at = result.find(from); at != std::wstring::npos; at = result.find(from, at + to.size()))
            result.replace(at, from.size(), to);
    };
    // An empty owner text is not in the name: it would cut at -1.
    const size_t found = owner.empty() ? std::wstring::npos : result.find(owner);
    // A name without the owner's title is only cleaned of "^" and is not cut: "A^B" becomes "A-B".
    if (found == std::wstring::npos) {
        replaceAll(L"^", L"-");
        return CString(result);
    }
    if (uiEnvironment_c::get()->getBOOL(reUsePrefVirtualCompNames)) replaceAll(VIRTUAL_COMP_FLAG, L"-");
    else replaceAll(L"-", VIRTUAL_COMP_FLAG);
    // Cut before the separator that precedes the owner text (found before
    // the replacement, whatever length the separator has).
    result = result.substr(0, found > 0 ? found - 1 : 0);
    const size_t first = result.find(L'_');
    const size_t last = result.rfind(L'_');
    // Drops the last underscore part only when there are at least two underscores and the name
    // does not begin with one: "A_1_2" becomes "A_1", while "A_1" and "_A_1" stay.
    if (first != std::wstring::npos && first > 0 && first != last) result = result.substr(0, last);
    return CString(result);
}

void reUseRouteDragDropCmd_c::SetAlterNateName(moBaseConfiguration_c* config, CString name) {
    if (!config) return;
    // Other flags are untouched: 0x42 loses 0x40 and gains 0x1, giving 0x3.
    config->setFlags((config->getFlags() & ~reUseConfigUseOwnName) | reUseConfigShowAlternateName);
    config->setAlternateName(name);
}

CString reUseRouteDragDropCmd_c::GetUniqIdFromCustomProperty(moModel_c* model) {
    return moRouteCompUtils_c::GetUniqIdFromCustomProperty(model);
}

void reUseRouteDragDropCmd_c::SetUniqIdToCustomProperty(moModel_c* model, CString value) {
    moRouteCompUtils_c::SetUniqIdToCustomProperty(model, value);
}

// Only the keys of the map matter here; the lengths it holds are not read.
void reUseRouteDragDropCmd_c::findRightPointToRoute(sgPointHandle& point, std::map<int, double>& entities) {
    suDynamicArray<sgEntHandle> at;
    point.getEntitiesUsingPoint(-1, 1, nullptr, &at);
    for (int i = 0; i < at.count(); ++i) {
        // The type is checked before the index, since an arc or a spline may carry the same index
        // as a line.
        if (at[i].getType() != sgEntHandle::typeLine || !entities.count(at[i].getIndex())) continue;
        const sgSegmentHandle line(at[i]);
        // The second test must stay an else: once the point has become the line's end, a separate
        // test would match that end and send it back to the start.
        if (line.getStartPointHandle().isSame(point)) point = line.getEndPointHandle();
        else if (line.getEndPointHandle().isSame(point)) point = line.getStartPointHandle();
        // Stops at the first line that qualifies, so the point moves along one line at most.
        return;
    }
}
