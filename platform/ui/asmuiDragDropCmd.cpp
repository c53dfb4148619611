/*
 * Runs a drag as one preview reference that sits in the edited model while the drag goes on. The
 * data source has to be named first, since entering with an empty file name shows nothing.
 * Entering builds the preview, moving shifts it, and a drop over the model lets go of it so that
 * it stays there. Leaving, aborting, finishing or dropping over empty space goes through
 * dropPreview instead, which takes it out of the model and deletes it.
 */
#include "ui/asmuiDragDropCmd.h"
#include "app/suFullPath.h"
#include "log/hostLog.h"
#include "model/moModel.h"
#include "model/moReference.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "ui/uiBaseView.h"
#include "ui/uiModelDoc.h"

#include <cstdio>
#include <string>

IMPLEMENT_DYNAMIC(asmuiDragDropCmd_c, uiCommand_c)

namespace {
std::string g(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

// The point of the top model in the coordinates of the model being edited.
mgPoint_c inTarget(const moModel_c* target, const mgPoint_c& p) {
    // With the edited sub-assembly shifted by 10 along x, a hit at x = 12 becomes x = 2. A model
    // without an owner component gets the point unchanged.
    const moComponent_c* owner = target ? target->getOwnerComponent() : nullptr;
    return owner ? owner->getTotalTransform().inverse().transform(p) : p;
}
}  // namespace

asmuiDragDropCmd_c::~asmuiDragDropCmd_c() {
    dropPreview(m_previewView);
}

void asmuiDragDropCmd_c::createDataSource(uiModelDoc_c* doc) {
    m_sourceFile = doc ? doc->GetPathName() : CString();
}

void asmuiDragDropCmd_c::createDataSourceForComponent(const moComponent_c* comp) {
    m_sourceFile = comp ? comp->file() : CString();
}

void asmuiDragDropCmd_c::iEnableDragDrop(int on) {
    m_enabled = on ? 1 : 0;
    hostLogLine(std::string("drag and drop ") + (on ? "on" : "off"));
}

moModel_c* asmuiDragDropCmd_c::targetModel() const {
    return getDocument() ? getDocument()->getEditTargetModel() : nullptr;
}

// The preview goes from the edited model and from the view.
void asmuiDragDropCmd_c::dropPreview(uiBaseView_c* view) {
    if (!m_preview) return;
    // The model lets go of the preview before the delete, or it would keep a pointer to freed
    // memory.
    if (moModel_c* parent = m_preview->parent()) parent->removeComponent(m_preview);
    if (view && view->getDragComponent() == m_preview) view->setDragComponent(nullptr);
    delete m_preview;
    m_preview = nullptr;
}

int asmuiDragDropCmd_c::onDragEnter(uiBaseView_c* view, unsigned long, const CPoint&) {
    dropPreview(m_previewView);
    // Set before the checks below, so a refused drag also counts as dragging until a drop, abort
    // or done.
    m_dragging = 1;
    m_left = 0;
    moModel_c* target = targetModel();
    if (!view || !target || m_sourceFile.IsEmpty()) return 0;
    std::string why;
    moModel_c* model = uiModelDoc_c::modelForInsert(m_sourceFile, &why);
    if (!model) {
        hostLogLine("drag not entered " + toUtf8(m_sourceFile.str()) + ": " + why);
        return 0;
    }
    const std::wstring stem = suFullPath_c(m_sourceFile).getName().str();
    CString name;
    // Takes the first free number: for the stem clamp with clamp-1 already in the target, the name
    // becomes clamp-2.
    for (int n = 1; name.IsEmpty(); ++n) {
        CString candidate(stem + L"-" + std::to_wstring(n));
        if (!target->findComponentByName(candidate)) name = candidate;
    }
    m_preview = new moReference_c(name, m_sourceFile);
    m_preview->setModel(model);
    m_preview->m_dragFlag = 1;  // a preview until it is inserted
    if (const mgPoint_c* hit = view->getCursorHit())
        m_preview->setTransform(mgXform_c::translation(inTarget(target, *hit).asVector()));
    target->addComponent(m_preview);
    m_previewView = view;
    view->setDragComponent(m_preview);
    hostLogLine("drag entered " + toUtf8(name.str()));
    return 1;
}

int asmuiDragDropCmd_c::onDragOver(uiBaseView_c* view, unsigned long, const CPoint&) {
    const mgPoint_c* hit = view ? view->getCursorHit() : nullptr;
    if (!m_preview || !hit) return 0;
    mgXform_c x = m_preview->getTransform();
    x.setTranslation(inTarget(m_preview->parent(), *hit).asVector());
    m_preview->setTransform(x);
    return 1;
}

int asmuiDragDropCmd_c::onDrop(uiBaseView_c* view, unsigned long keyState, const CPoint& point) {
    m_dragging = 0;
    if (!m_preview) return 0;
    if (!view || !view->getCursorHit()) {
        dropPreview(view);
        hostLogLine("drop over empty space");
        return 0;
    }
    // One last move, so the component lands at the current hit even if the cursor moved since the
    // last drag-over.
    onDragOver(view, keyState, point);
    moReference_c* ref = m_preview;
    // Cleared so that a later dropPreview, from iDone or the destructor, finds nothing to delete.
    m_preview = nullptr;  // the edited model keeps it
    ref->m_dragFlag = 0;
    // The origin of the reference in coordinates of the edited model, so inside a sub-assembly the
    // logged position is not the top model's.
    mgPoint_c at = ref->getTransform().transform(mgPoint_c());
    hostLogLine("component inserted " + toUtf8(ref->name().str()) + " at " + g(at.x()) + " " + g(at.y()) + " " +
                g(at.z()));
    // A component placed into a route assembly while its route holds still
    // for the insert is counted by the assembly.
    if (moModel_c* into = ref->parent(); isRouteAssembly(into)) {
        auto* routeAssembly = static_cast<moRouteAssembly_c*>(into);
        const moFabricatedRoute_c* route = routeAssembly->getRoute();
        // Counted only when the assembly's switch and the route's own flag are both set; an
        // assembly without a route is passed over.
        if (routeAssembly->getInsertSwitch() && route && route->getInsertFlag())
            routeAssembly->noteInsertWhileSwitched();
    }
    onAddReferenceDrop(ref, at);
    return 1;
}

int asmuiDragDropCmd_c::onAddReferenceDrop(moReference_c*, mgPoint_c&) {
    return 1;
}

int asmuiDragDropCmd_c::onDragLeave(uiBaseView_c* view) {
    m_left = 1;
    if (!m_preview) return 0;
    // Logged first, because dropPreview deletes the object the name is read from.
    hostLogLine("drag left " + toUtf8(m_preview->name().str()));
    dropPreview(view ? view : m_previewView);
    return 1;
}

void asmuiDragDropCmd_c::iAbort() {
    m_dragging = 0;
    dropPreview(m_previewView);
}

void asmuiDragDropCmd_c::iDone() {
    m_dragging = 0;
    dropPreview(m_previewView);
}
