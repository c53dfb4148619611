// The fabrication outputs of the route document: bend tables, pipe outputs
// and spools.
#include "afx/suObList.h"
#include "app/messageBox.h"
#include "app/suFullPath.h"
#include "fabrication/spoolIds.h"
#include "fabrication/uiBendTableWriter.h"
#include "fabrication/uiCreateOrEditSpoolCmd.h"
#include "fabrication/uiPcfWriter.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moReference.h"
#include "model/moRoutingSpoolFolder.h"
#include "pagedata/editSpoolClosure.h"
#include "pagedata/routePageIds.h"
#include "resources/stringTable.h"
#include "routedoc/routeAssemblyModel.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/ADisplayError.h"
#include "routeservices/rtErrorManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "sketch/sgEntHandle.h"
#include "sketch/utStatus.h"
#include "ui/dlgLoader.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteOutputDlg.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

namespace {
// Status of an output front asked for on a route of the wrong kind.
constexpr long kStatusWrongRoute = 3;
// The page asked for pipe outputs of a document without a piping route.
constexpr int kMsgNoPipeRoute = 20418;
// Status and message of a piping component file refused because fittings
// of the assembly above the route cannot be read from this document.
constexpr long kStatusFittingsNotAtHand = 4;
constexpr int kMsgParentFittingsNotAtHand = 20438;
// Status and message of a piping component file refused because the route
// bends where no elbow fits: "%1" is the number of such bends.
constexpr long kStatusBendsWithoutElbow = 5;
constexpr int kMsgBendsWithoutElbow = 20452;
}  // namespace

// ---- bend tables -----------------------------------------------------------------

int uiRouteFab_c::createBendTablesFromDlg(void* outputPage) {
    if (!outputPage) return 0;
    uiBendTableWriter_c writer(this, static_cast<uiRouteOutputDlg_c*>(outputPage));
    return 1;
}

int uiRouteFab_c::doCreateBendTables(const CString& path, int rowKind, long* status) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route || route->getRouteType(0) != moRouteTubing) {
        if (status) *status = kStatusWrongRoute;
        return 0;
    }
    uiBendTableWriter_c writer(this, path, rowKind, status);
    return 1;
}

// ---- pipe outputs ----------------------------------------------------------------

namespace {
// What the piping component file of a route is written from: the route's
// own assembly names the file and holds the pipeline properties. A route
// assembly opened as a document of its own is its own holder.
pcfRouteSource_s pipeOutputSource(moFabricatedRoute_c* route) {
    pcfRouteSource_s source;
    source.route = route;
    uiAssemblyDoc_c* holder = nullptr;
    moComponent_c* comp = uiRouteFab_c::findRouteComponent(route, &holder);
    source.routeAssembly = routeAssemblyModelOf(route);
    if (!comp && source.routeAssembly) holder = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (source.routeAssembly && !source.routeAssembly->pathName().IsEmpty())
        source.routeName = suFullPath_c(source.routeAssembly->pathName()).getName();
    else if (comp) source.routeName = comp->name();
    if (holder) source.topPath = holder->GetPathName();
    return source;
}

// Fittings of the assembly above the route that this document cannot
// read (the route assembly opened on its own), by name; empty when every
// fitting of the route is at hand. A file written without them would lack
// their records and end the pipes at the wrong place.
CString unreachedParentFittings(const moFabricatedRoute_c* route) {
    CString names;
    for (const auto& ref : route->parentFittingRefs()) {
        if (!names.IsEmpty()) names += L", ";
        names += ref.component;
    }
    return names;
}

// The bends of the route where the last rebuild found no elbow of the route
// library that fits (a sharp corner, or an arc no elbow matches): each is a
// route error the person sees, kept by its point. The file would join the
// pipes there with nothing between them, which no one can build. (The same
// error kept by segment is a leg too short for a pipe: the file leaves that
// leg out, which is no bend.)
int bendsWithoutElbow(moFabricatedRoute_c* route) {
    using namespace Quellmarin::Routing::Errors;
    rtErrorManager* shown = rtErrorManager::of(route);
    if (!shown) return 0;
    std::vector<ADisplayError*> errors;
    shown->getPointErrors(&errors);
    int n = 0;
    for (const ADisplayError* e : errors) n += e && e->mainTextId() == DeleteElbowError::kMainText ? 1 : 0;
    return n;
}
}  // namespace

// Automation: the route's piping component file. Status 0 written, 2 bad
// path or a file that cannot be opened, 3 not a piping route, 4 and 5 as
// above, 6 a part's end off the route (uiPcfWriter_c::kStatusEndOffRoute).
int uiRouteFab_c::doCreatePipeOutputs(const CString& path, const CString& unitName, long* status) {
    if (!status) return 0;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route || route->getRouteType(0) != moRoutePiping) {
        *status = kStatusWrongRoute;
        return 0;
    }
    if (const CString missing = unreachedParentFittings(route); !missing.IsEmpty()) {
        *status = kStatusFittingsNotAtHand;
        hostLogLine("pcf refused: " + toUtf8(ut_FormatString1(kMsgParentFittingsNotAtHand, missing).str()));
        return 0;
    }
    if (const int bends = bendsWithoutElbow(route)) {
        *status = kStatusBendsWithoutElbow;
        hostLogLine("pcf refused: " +
                    toUtf8(ut_FormatString1(kMsgBendsWithoutElbow, CString(std::to_wstring(bends))).str()));
        return 0;
    }
    uiPcfWriter_c writer(pipeOutputSource(route), path, unitName, status);
    return *status == 0 ? 1 : 0;
}

// The route output page: the file beside the page's document, listed on the
// page. A document without a piping route writes nothing and says so.
int uiRouteFab_c::createPipeOutputsFromDlg(void* outputPage) {
    if (!outputPage) return 0;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route || route->getRouteType(0) != moRoutePiping) {
        ui_MessageBoxId(kMsgNoPipeRoute, MB_ICONEXCLAMATION);
        return 0;
    }
    if (const CString missing = unreachedParentFittings(route); !missing.IsEmpty()) {
        ui_MessageBox(ut_FormatString1(kMsgParentFittingsNotAtHand, missing), MB_ICONEXCLAMATION);
        return 0;
    }
    if (const int bends = bendsWithoutElbow(route)) {
        ui_MessageBox(ut_FormatString1(kMsgBendsWithoutElbow, CString(std::to_wstring(bends))), MB_ICONEXCLAMATION);
        return 0;
    }
    auto* page = static_cast<uiRouteOutputDlg_c*>(outputPage);
    uiPcfWriter_c writer(pipeOutputSource(route), page);
    return writer.fileNames().empty() ? 0 : 1;
}

// ---- spools ----------------------------------------------------------------------

int uiRouteFab_c::createSpool(const CString& name, unsigned long color, suObList*, suObList*, suObList* adjoining,
                              unsigned value, utStatus_c* status, int) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!top) return 0;
    auto* cmd = new uiCreateOrEditSpoolCmd_c(top);
    if (!cmd->run()) return 0;
    cmd->setSpoolColor(color);
    cmd->addSelection(top->getSelectionMan(), name, color);
    if (adjoining)
        for (POSITION pos = adjoining->GetHeadPosition(); pos;) {
            CObject* o = adjoining->GetNext(pos);
            if (o && o->IsKindOf(RUNTIME_CLASS(moComponent_c)))
                cmd->addAdjoiningComponents(static_cast<moComponent_c*>(o));
        }
    cmd->setSpoolName(name);
    cmd->setAdjoiningCompColor(value);
    // Lists that are not one piece of route make no spool: the status
    // says why.
    utStatus_c own;
    if (!cmd->isValidDataForSpool(status ? status : &own)) {
        hostLogLine("spool refused " + std::to_string((status ? status : &own)->getMsgId()));
        cmd->abort();
        return 0;
    }
    return cmd->done();
}

void uiRouteFab_c::editOrDeriveSpool() {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uiSelectionMan_c* sel = top ? top->getSelectionMan() : nullptr;
    moRoutingSpoolFolder_c* folder = nullptr;
    if (sel) {
        std::vector<uoSelectedObj_c*> folders = sel->getSelectedObjects(uoSelType_spoolFolder);
        if (folders.size() == 1 && folders.front()->getObject() &&
            folders.front()->getObject()->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c)))
            folder = static_cast<moRoutingSpoolFolder_c*>(folders.front()->getObject());
        // The page edits the folder, not a part picked beside it: that part
        // leaves the selection. Deriving a spool keeps the picked parts.
        std::vector<uoSelectedObj_c*> parts = sel->getSelectedObjects(uoSelType_component);
        moComponent_c* part = folder && !parts.empty() ? parts.front()->getEditComponent() : nullptr;
        if (part && part->getModel(0)) sel->remove(parts.front());
    }
    editSpoolClosure_c closure(folder);
    dlgLoader_c loader(kPageSpool, L"qmlroutingdve", top, folder ? &closure : nullptr);
    loader.askDialog();
}

void uiRouteFab_c::joinSpoolOfSegments(moReference_c* ref, uiAssemblyDoc_c* top,
                                       const std::vector<sgEntHandle>& segments) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    CString spool;
    unsigned long color = 0xffffff;
    std::vector<moBaseRouteProperty_c*> props;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (segments[i].isConstructionGeom()) continue;
        moBaseRouteProperty_c* prop = map ? map->getProperty(&segments[i]) : nullptr;
        if (prop && !prop->getSpoolName().IsEmpty()) {
            spool = prop->getSpoolName();
            color = prop->getSpoolColor();
        }
        if (prop) props.push_back(prop);
    }
    if (!spool.IsEmpty()) {
        auto* cmd = new uiCreateOrEditSpoolCmd_c(top);
        for (moBaseRouteProperty_c* p : props) cmd->addRouteSegment(p);
        moModel_c* parentModel = getParentDoc() && getParentDoc()->IsKindOf(RUNTIME_CLASS(uiModelDoc_c))
                                     ? static_cast<uiModelDoc_c*>(getParentDoc())->getModel()
                                     : nullptr;
        if (parentModel)
            for (moFtrFolder_c* f : parentModel->getFeatureFolders()) {
                if (f->getName().IsEmpty() || f->getName().CompareNoCase(spool.GetString()) != 0) continue;
                if (f->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c))) {
                    auto* sf = static_cast<moRoutingSpoolFolder_c*>(f);
                    // Members that belong to a clip or clamp are the
                    // clip's, not the spool's: the spool leaves them out.
                    for (moComponent_c* c : sf->getSpoolComponents())
                        if (!c->getOwningComponent(0)) cmd->addSpoolComponents(c);
                    for (moComponent_c* c : sf->getAdjoiningComponents())
                        if (!c->getOwningComponent(0)) cmd->addAdjoiningComponents(c);
                    for (moBaseRouteProperty_c* p : sf->getSegments()) cmd->addRouteSegment(p);
                    // Filing sets both colours: the adjoining ones keep
                    // the spool's, not the command's white.
                    cmd->setAdjoiningCompColor(sf->getAdjoiningColor());
                }
                break;
            }
        ui_MessageBoxId(kMsgAddedToSpool, MB_ICONEXCLAMATION);
        if (cmd->run()) {
            cmd->setSpoolName(spool);
            cmd->setSpoolColor(color);
            cmd->addSpoolComponents(ref);
            cmd->addComponentToFolder(ref);
            cmd->done();
        }
    }
}
