/*
 * Holds one dropped part for the application, from its drop in a view until it is released or
 * another drop takes its place. dropFile reads the part into a document of its own, setPoint gives
 * the place, and preview and nextOrientation work out the orientations afresh from that place. The
 * commit without arguments finds the route sketch point under the drop, takes the placement for
 * the current orientation and hands over to the other commit, which adds the fitting as one undo
 * step. Neither commit nor closeDrop frees the drop object.
 */
#include "app/uiDropObject.h"
#include "app/CAmApp.h"
#include "app/hostDrop.h"
#include "app/hostRouteHooks.h"
#include "app/suFullPath.h"
#include "geom/mgXform.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/documentWriter.h"
#include "model/moModel.h"
#include "model/moReference.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiBaseView.h"
#include "ui/uiDocTemplate.h"
#include "ui/uiDropFittingUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiNotifyObject.h"
#include "ui/uiRoutingDropAligner.h"
#include "ui/uiUndoStack.h"

#include <memory>
#include <string>

namespace {
// Sole owner of the drop object. Pointers handed out by get and dropFile are borrowed and die at
// the next dropFile or release.
std::unique_ptr<uiDropObject_c>& current() {
    static std::unique_ptr<uiDropObject_c> d;
    return d;
}
}  // namespace

// Defined here because the header only forward-declares uiModelDoc_c, and the unique_ptr to it
// needs the complete type to delete it.
uiDropObject_c::~uiDropObject_c() = default;

uiDropObject_c* uiDropObject_c::get() {
    return current().get();
}

uiDropObject_c* uiDropObject_c::dropFile(uiBaseView_c*, const CString& path) {
    // The earlier drop goes before anything is read, so after a failed drop get answers null
    // rather than the old part.
    release();
    docData_s data;
    std::string why;
    // While the part template says so, an open part is dropped as its
    // document holds it: a copy made through the document's own bytes.
    uiModelDoc_c* open = am_HasApp() && am_GetApp()->partDocTemplate()->getDropsTakeOpenDocument()
                             ? am_GetApp()->findDocument(path)
                             : nullptr;
    // An open document that is not a part, or has no model, is passed over and the file is loaded
    // instead.
    if (open && open->isPartDoc() && open->getModel()) {
        docData_s held;
        held.type = 1;
        held.title = open->GetTitle();
        // Only borrowed: the trip through bytes below gives data a model of its own, so the open
        // document and the drop never own the same one.
        held.model = open->getModel();
        held.storages = open->storages();
        const std::wstring abs = open->GetPathName().str();
        if (!readDocument(documentBytes(held, abs), abs, &data, &why)) {
            hostLogLine("file not dropped " + toUtf8(path.str()) + ": " + why);
            return nullptr;
        }
        hostLogLine("drop takes the open document " + toUtf8(abs));
    } else if (!loadDocumentFile(path.str(), &data, &why)) {
        hostLogLine("file not dropped " + toUtf8(path.str()) + ": " + why);
        return nullptr;
    }
    // Owned from here on, so a model that is not a part is freed by the early return.
    std::unique_ptr<moModel_c> model(data.model);
    if (model->kind() != moModel_c::kindPart) {
        hostLogLine("file not dropped " + toUtf8(path.str()) + ": not a part");
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it. The holder is filled only once
    // the checks have passed.
    current().reset(new uiDropObject_c());
    current()->m_doc = std::make_unique<uiPartDoc_c>();
    current()->m_doc->setModel(model.release());
    current()->m_path = path;
    hostLogLine("file dropped in view " + toUtf8(path.str()));
    return current().get();
}

void uiDropObject_c::release() {
    current().reset();
}

void uiDropObject_c::setPoint(const mgPoint_c& viewPoint, uiBaseView_c* view) {
    m_point = viewPoint;
    m_view = view;
}

// The view's document learns of the drop through its notifications.
void uiDropObject_c::drop(uiBaseView_c* view) {
    hostLogLine("drop at point");
    if (uiModelDoc_c* doc = view ? view->GetDocument() : nullptr)
        doc->getNotificationObject()->raise(uiNotifyFileDropped);
}

moModel_c* uiDropObject_c::getDroppedModel() const {
    return m_doc ? m_doc->getModel() : nullptr;
}

// Needs an active route document, a route under edit and a dropped part; without one of them it
// answers 0 before any undo object is made.
int uiDropObject_c::commit(uiAssemblyDoc_c* top, const sgPointHandle& point, const mgXform_c& placement) {
    uiAssemblyDoc_c* routeDoc = top ? top->getActiveRoute() : nullptr;
    moModel_c* edited = top ? top->getEditTargetModel() : nullptr;
    moFabricatedRoute_c* route = routeOfModel(edited);
    moModel_c* part = getDroppedModel();
    if (!routeDoc || !route || !part) return 0;
    // The committed drop is one undo step, as a part dropped by name is.
    auto undo = std::make_unique<uiDropFittingUndoObject_c>(top, route->getRouteSketch(), edited, L"Drop Fitting");
    moReference_c* ref = nullptr;
    // The hook answers 0 for success, the opposite of this method, which turns that into 1.
    const int answer =
        hostRouteHooks_c::dropInLineFitting(routeDoc, part, suFullPath_c(m_path).getName(), point, placement, &ref);
    hostLogLine("fitting dropped answered " + std::to_string(answer));
    if (answer != 0 || !ref) {
        // Takes back what the failed insertion may have changed; the undo object is then freed
        // here and never reaches the stack.
        undo->undo();
        return 0;
    }
    hostDrop_c::attachStubs(route, ref);
    undo->setDropped(ref);
    // Pushed last, when the stubs are attached and the dropped reference is set; release() passes
    // ownership to the stack.
    top->getUndoStack()->push(undo.release());
    return 1;
}

void uiDropObject_c::closeDrop(int) {
    hostLogLine("drop closed");
}

void uiDropObject_c::closeView(uiBaseView_c*) {}

// Walks from the view to its document, the model under edit, its route and the route's sketch; a
// missing link ends in 0. The two outputs are written only when the answer is 1.
int uiDropObject_c::dropTarget(uiAssemblyDoc_c** top, sgPointHandle* point) const {
    uiModelDoc_c* doc = m_view ? m_view->GetDocument() : nullptr;
    auto* asm_ = doc && doc->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)) ? static_cast<uiAssemblyDoc_c*>(doc) : nullptr;
    moModel_c* edited = asm_ ? asm_->getEditTargetModel() : nullptr;
    moFabricatedRoute_c* route = routeOfModel(edited);
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    int index = -1;
    if (!sk || !sk->pointExists(m_point, &index)) return 0;
    *top = asm_;
    *point = sgPointHandle(sk, index);
    return 1;
}

int uiDropObject_c::orientationCount() const {
    uiAssemblyDoc_c* top = nullptr;
    sgPointHandle point;
    if (!getDroppedModel() || !dropTarget(&top, &point)) return 0;
    // A new aligner is made for each call, so the count follows the route as it is now.
    return uiRoutingDropAligner_c(getDroppedModel(), point).getOrientationCount();
}

void uiDropObject_c::preview(int x, int y, uiBaseView_c* view) {
    // A null view keeps the one already set, which dropTarget needs to find the document.
    m_view = view ? view : m_view;
    hostLogLine("drop preview " + std::to_string(++m_previews) + " at " + std::to_string(x) + " " + std::to_string(y));
    // The count may have changed since the index was stepped, so it is wrapped for display: index
    // 4 with 3 orientations shows as 2 of 3. With no orientations the line is left out.
    if (const int n = orientationCount())
        hostLogLine("fitting orientation " + std::to_string(m_orientation % n + 1) + " of " + std::to_string(n));
}

void uiDropObject_c::erasePreview(uiBaseView_c*) {
    hostLogLine("drop preview erased");
}

void uiDropObject_c::nextOrientation(int fromKeyboard) {
    const int n = orientationCount();
    // With 3 orientations the index runs 0, 1, 2, 0. The test on n also keeps the remainder from
    // dividing by zero; the step is logged either way.
    if (n > 0) m_orientation = (m_orientation + 1) % n;
    hostLogLine(std::string("drop orientation next from ") + (fromKeyboard ? "key" : "mouse"));
}

int uiDropObject_c::commit() {
    // Runs before the lookups, so they see whatever the hook has changed.
    if (m_commitHook) m_commitHook();
    uiAssemblyDoc_c* top = nullptr;
    sgPointHandle point;
    if (!getDroppedModel() || !dropTarget(&top, &point)) return 0;
    const uiRoutingDropAligner_c aligner(getDroppedModel(), point);
    return commit(top, point, aligner.getOrientation(m_orientation));
}
