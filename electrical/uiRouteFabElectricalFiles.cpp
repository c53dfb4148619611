// The electrical lists of a route on disk, the user's electrical libraries
// and the electrical data streams of the document's storage.
#include "app/messageBox.h"
#include "app/suFullPath.h"
#include "app/uiEnvironment.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "pagedata/elecLibClosure.h"
#include "pagedata/routePageIds.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/uiFabRoutePropertyHelper.h"
#include "routing/SAXRoutingContentHandler.h"
#include "routing/XMLFile.h"
#include "routing/XMLStdioFile.h"
#include "routing/elecDataStreamManager.h"
#include "routing/fromToListStream.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/routeStorageNodes.h"
#include "routing/segmentDataStream.h"
#include "routing/suFileStorage.h"
#include "routing/wireListStream.h"
#include "ui/CFileDialogEx.h"
#include "ui/dlgLoader.h"
#include "ui/modelDocSketch.h"

#include <memory>
#include <new>
#include <type_traits>

namespace {
// Create and read-write: an existing file is written anew.
constexpr unsigned kXmlFileFlags = 0x1002;

// Folder and name (without extension) of the document's file.
void folderAndName(uiBaseDoc_c* doc, CString* folder, CString* name) {
    suFullPath_c p(doc->GetPathName());
    *folder = p.getDirectory();
    *name = p.getName();
}

// The refreshed property map, the route's segment display and the
// properties that follow from it, after segment data came in. 0 when a
// property page's loop closed the top document (the route went with it).
int afterSegmentData(moFabricatedRoute_c* r) {
    moPropertySketchMap_c* map = r ? r->getPropertySketchMap() : nullptr;
    if (!map) return 1;
    map->update();
    if (r->getProfileFeature()) r->updateSolidSegmentInfo();
    uiFabRoutePropertyHelper_c helper(r, uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0));
    return helper.updateFittingsWhichNeedUIUpdate(1, 1) && helper.updatePropertiesAtBranchPoints(1) ? 1 : 0;
}

std::map<std::wstring, std::string>* storageOf(uiBaseDoc_c* doc) {
    return doc && doc->IsKindOf(RUNTIME_CLASS(uiModelDoc_c)) ? &static_cast<uiModelDoc_c*>(doc)->storages() : nullptr;
}

// The route's own node of the parent document's storage, named by the
// route's components: each electrical route of an assembly keeps its
// streams apart from the others'.
suFileStorage routeNodeOf(uiBaseDoc_c* parent, const moFabricatedRoute_c* r) {
    auto* doc = parent && parent->IsKindOf(RUNTIME_CLASS(uiModelDoc_c)) ? static_cast<uiModelDoc_c*>(parent) : nullptr;
    return suFileStorage(storageOf(parent), doc ? routeNodeIn(doc->getModel(), r) : std::wstring());
}
}  // namespace

int uiRouteFab_c::outputFromToAndSegmentLists() {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    uiBaseDoc_c* parent = getParentDoc();
    if (!r || !r->isElectricalRoute() || !parent) return 0;
    CString folder, name;
    folderAndName(parent, &folder, &name);
    // Both lists are written on every rebuild, empty ones too, so the two
    // files always describe the same state of the route.
    const fromToWireList_t empty;
    const fromToWireList_t* wires = r->getWireList() ? r->getWireList() : &empty;
    XMLStdioFile_c fromTo((folder + L"\\" + name + L"-fromToList.xml").GetString(), kXmlFileFlags);
    int written = fromToListStream_c(wires).Write(fromTo);
    segmentDataStream_c segments(nullptr);
    segments.populateFromPropMap(r->getPropertySketchMap());
    for (const spliceOnRoute_s& splice : getSplicesOnRoute())
        if (splice.segmentId != moBaseRouteProperty_c::kNoSegment) segments.addSplice(splice.segmentId, splice.name);
    {
        XMLStdioFile_c segmentFile((folder + L"\\" + name + L"-segmentList.xml").GetString(), kXmlFileFlags);
        written &= segments.Write(segmentFile);
        segmentFile.Close();
    }
    fromTo.Close();
    // The same lists go into the parent document's storage as its
    // electrical streams, saved with it and read again when it opens.
    if (storageOf(parent)) {
        suFileStorage node = routeNodeOf(parent, r);
        XMLFile_c fromToStream, segmentStream;
        fromToListStream_c(wires).Write(fromToStream);
        segments.Write(segmentStream);
        node.write(elecDataStreamManager_c::streamName(kFromToStream), fromToStream.bytes());
        node.write(elecDataStreamManager_c::streamName(kSegmentStream), segmentStream.bytes());
        if (r->getWireList()) {
            XMLFile_c routesStream;
            wireListStream_c(r->getWireList()).Write(routesStream);
            node.write(elecDataStreamManager_c::streamName(kWireRouteStream), routesStream.bytes());
        }
    }
    return r->getWireList() && written ? 1 : 0;
}

int uiRouteFab_c::writeFromToAndWireRouteLists() {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    uiBaseDoc_c* parent = getParentDoc();
    if (!parent || !r || !r->getWireList()) return 0;
    CString folder, name;
    folderAndName(parent, &folder, &name);
    XMLStdioFile_c fromTo((folder + L"\\fromToList.xml").GetString(), kXmlFileFlags);
    int written = fromToListStream_c(r->getWireList()).Write(fromTo);
    {
        XMLStdioFile_c wireRoutes((folder + L"\\wireRouteList.xml").GetString(), kXmlFileFlags);
        written &= wireListStream_c(r->getWireList()).Write(wireRoutes);
        wireRoutes.Close();
    }
    fromTo.Close();
    return written;
}

namespace {
// Lets the person pick a library file of the kind and opens the library
// page on what it holds.
template <class List>
void openLibrary(const CString& initial, const wchar_t* filter, const wchar_t* refusal, const wchar_t* kind) {
    elecDataStreamManager_c manager;
    CFileDialogEx dlg(1, L"xml", initial.GetString(), 0x1004, filter, nullptr);
    if (dlg.DoModal() != 1) return;
    CString path = dlg.GetPathName();
    List* list = nullptr;
    if (!manager.parseDatabase(path, &list)) {
        ui_MessageBox(CString(refusal), MB_ICONEXCLAMATION);
        return;
    }
    elecLibClosure_c* closure;
    if constexpr (std::is_same_v<List, CableDataListStream_c>) {
        closure = new (std::nothrow) elecLibClosure_c(path, list, nullptr, CString(kind));
    } else {
        closure = new (std::nothrow) elecLibClosure_c(path, nullptr, list, CString(kind));
    }
    if (!closure) {
        delete list;
        return;
    }
    {
        dlgLoader_c page(kPageElecLibrary, L"qmlroutingdve", uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0),
                         closure);
    }
    // The page has closed: the closure, and the list with it, go.
    delete closure;
}
}  // namespace

void uiRouteFab_c::openCableWireLibrary() {
    openLibrary<CableDataListStream_c>(uiEnvironment_c::get()->getRouteCableName(0),
                                       L"XML Electrical Cable Wire Library (*.xml)|*.xml|",
                                       L"Not a relevent QM Cable Wire Library XML", L"CableWireLibraray");
}

void uiRouteFab_c::openComponentLibrary() {
    openLibrary<ComponentLibDataListStream_c>(
        uiEnvironment_c::get()->getRouteCompLibName(0), L"XML Electrical Component Library (*.xml)|*.xml|",
        L"Not a relevent QM Electrical Componet Library XML", L"ComponentLibraray");
}

int uiRouteFab_c::updateRouteFromElectricalStore(int selector) {
    uiBaseDoc_c* parent = getParentDoc();
    if (!parent) return 2;
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (top && modelDocSketch_c::moSketchInProgr(top)) return 4;
    bool wires = selector == 0 || selector == 2, segments = selector == 0 || selector == 3,
         routes = selector == 0 || selector == 4;
    if (!wires && !segments && !routes) return 1;
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    elecDataStreamManager_c manager;
    suFileStorage node = routeNodeOf(parent, r);
    SAXRoutingContentHandler_c* handler = nullptr;
    if (wires) {
        manager.updatePermanentStoreDataFromThirdPtyStore(kFromToStream, &node, nullptr);
        if (manager.loadFromNode(kFromToStream, &node, nullptr, &handler, nullptr, 0, 0) && handler && r) {
            // The empty list a route without wires wrote gives it no list:
            // it is read back as it was saved, and saved again the same.
            std::unique_ptr<fromToWireList_t> list(handler->takeWireList());
            if (list && (list->GetSize() > 0 || r->getWireList())) r->setWireList(list.release(), 1);
        }
    }
    if (segments) {
        manager.updatePermanentStoreDataFromThirdPtyStore(kSegmentStream, &node, nullptr);
        if (manager.loadFromNode(kSegmentStream, &node, nullptr, &handler, nullptr, 0, 0) && handler && r &&
            r->getPropertySketchMap()) {
            handler->writeToPropertyMap(r->getPropertySketchMap());
            // The document the route belonged to went with a page: nothing
            // more is read into it.
            if (!afterSegmentData(r)) return 2;
        }
    }
    if (routes) {
        manager.updatePermanentStoreDataFromThirdPtyStore(kWireRouteStream, &node, nullptr);
        if (r && r->getWireList()) {
            // Read against a second array over the same entries; the route's
            // own list stays as it is.
            fromToWireList_t copy = *r->getWireList();
            manager.loadFromNode(kWireRouteStream, &node, nullptr, &handler, &copy, 0, 0);
        }
    }
    return 0;
}

void uiRouteFab_c::updateSegmentDataFromStore() {
    uiBaseDoc_c* parent = getParentDoc();
    if (!parent) return;
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    elecDataStreamManager_c manager;
    suFileStorage node = routeNodeOf(parent, r);
    SAXRoutingContentHandler_c* handler = nullptr;
    if (manager.loadFromNode(kSegmentStream, &node, nullptr, &handler, nullptr, 0, 0) && handler && r &&
        r->getPropertySketchMap())
        handler->writeToPropertyMap(r->getPropertySketchMap());
    afterSegmentData(r);
}
