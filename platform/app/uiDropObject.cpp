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
#include "ui/uiBaseView.h"
#include "ui/uiDocTemplate.h"
#include "ui/uiModelDoc.h"
#include "ui/uiNotifyObject.h"

namespace {
std::unique_ptr<uiDropObject_c>& current() {
    static std::unique_ptr<uiDropObject_c> d;
    return d;
}
}  // namespace

uiDropObject_c::~uiDropObject_c() = default;

uiDropObject_c* uiDropObject_c::get() {
    return current().get();
}

uiDropObject_c* uiDropObject_c::dropFile(uiBaseView_c*, const CString& path) {
    release();
    docData_s data;
    std::string why;
    // While the part template says so, an open part is dropped as its
    // document holds it: a copy made through the document's own bytes.
    uiModelDoc_c* open = am_HasApp() && am_GetApp()->partDocTemplate()->getDropsTakeOpenDocument()
                             ? am_GetApp()->findDocument(path)
                             : nullptr;
    if (open && open->isPartDoc() && open->getModel()) {
        docData_s held;
        held.type = 1;
        held.title = open->GetTitle();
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
    std::unique_ptr<moModel_c> model(data.model);
    if (model->kind() != moModel_c::kindPart) {
        hostLogLine("file not dropped " + toUtf8(path.str()) + ": not a part");
        return nullptr;
    }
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

void uiDropObject_c::setPoint(const mgPoint_c& viewPoint, uiBaseView_c*) {
    m_point = viewPoint;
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

void uiDropObject_c::preview(const mgXform_c&) {
    hostLogLine("drop preview " + std::to_string(++m_previews));
}

int uiDropObject_c::commit(uiAssemblyDoc_c* top, const sgPointHandle& point, const mgXform_c& placement) {
    uiAssemblyDoc_c* routeDoc = top ? top->getActiveRoute() : nullptr;
    moModel_c* edited = top ? top->getEditTargetModel() : nullptr;
    moFabricatedRoute_c* route =
        isRouteAssembly(edited) ? static_cast<moRouteAssembly_c*>(edited)->getRoute() : nullptr;
    moModel_c* part = getDroppedModel();
    if (!routeDoc || !route || !part) return 0;
    moReference_c* ref = nullptr;
    const int answer =
        hostRouteHooks_c::dropInLineFitting(routeDoc, part, suFullPath_c(m_path).getName(), point, placement, &ref);
    hostLogLine("fitting dropped answered " + std::to_string(answer));
    if (answer != 0 || !ref) return 0;
    hostDrop_c::attachStubs(route, ref);
    return 1;
}

void uiDropObject_c::closeDrop(int) {
    hostLogLine("drop closed");
}

void uiDropObject_c::closeView(uiBaseView_c*) {}
