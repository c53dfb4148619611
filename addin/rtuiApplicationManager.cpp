/*
 * Starts the add-in inside the host, answers the host's application events and takes everything
 * down again. The constructor connects to the events, gives the active document a handler and
 * loads the routing libraries if an assembly is open. registerWithHost is a separate, later step
 * that registers the automation object and builds the command groups. Document events lead to
 * attachDocumentHandler, which picks a handler by document type. The single instance is kept in
 * g_manager, through which handlers and toolbars reach the shared lists.
 */
#include "addin/rtuiApplicationManager.h"
#include "addin/commandGuards.h"
#include "addin/routeDocCalls.h"
#include "addin/routingAddinObject.h"
#include "addin/routingLibraries.h"
#include "addin/rtuiApiToolbar.h"
#include "addin/rtuiDocEventHandler.h"
#include "addin/rtuiElectricalToolbar.h"
#include "addin/rtuiPipingToolbar.h"
#include "addin/rtuiRoutingMainToolbar.h"
#include "addin/rtuiRoutingToolsToolbar.h"
#include "addin/rtuiTubingToolbar.h"
#include "addin/rtuiUserDefinedRouteToolbar.h"
#include "app/CAmApp.h"
#include "app/hostInterfaces.h"
#include "app/uiEnvironment.h"
#include "ui/CMainFrame.h"
#include "ui/uiModelDoc.h"

ICommandManager* g_routingCommandManager = nullptr;

namespace {
rtuiApplicationManager_c* g_manager = nullptr;

// The add-in's class id, under which the host keeps the automation object.
const wchar_t kAddinClsid[] = L"{5D1A0F3C-7B2E-4E8A-9C61-2F4B8D0E7A13}";
const wchar_t kTypeLib[] = L"qmroutinglib.tlb";

// The types used below are 1 for a part, 2 for an assembly and 3 for a drawing; a null document or
// a failed call gives 0, which matches none of them.
int typeOf(IQmlDoc* d) {
    int t = 0;
    if (d) d->GetType(&t);
    return t;
}
}  // namespace

rtuiApplicationManager_c* rtuiApplicationManager_c::instance() {
    return g_manager;
}

// A second manager, or one without a host, stays inert: m_live remains false and the host is not
// AddRef'd, so the destructor must not release it. g_manager has to be set before a document
// handler is built, because the handler's constructor registers itself through instance().
rtuiApplicationManager_c::rtuiApplicationManager_c(IQmlApp* app) : m_app(app) {
    if (!app || g_manager) return;  // inert: holds nothing, does nothing
    m_live = true;
    app->AddRef();
    g_manager = this;

    void* disp = nullptr;
    if (SUCCEEDED(app->QueryInterface(IID_IDispatch, &disp)) && disp) {
        attach(static_cast<IDispatch*>(disp));
        static_cast<IDispatch*>(disp)->Release();
    }

    // Only the document active now gets its handler here.
    IUnknown* first = nullptr;
    if (app->GetFirstDocument(&first) == S_OK && first) {
        IQmlDoc* active = nullptr;
        if (app->GetActiveDocument(&active) == S_OK && active) {
            int type = typeOf(active);
            void* d = nullptr;
            if (SUCCEEDED(active->QueryInterface(IID_IDispatch, &d)) && d) {
                attachDocumentHandler(static_cast<IDispatch*>(d), type);
                static_cast<IDispatch*>(d)->Release();
            }
            active->Release();
        }
        first->Release();
    }

    IEnumQmlDocs* docs = nullptr;
    bool assemblySeen = false;
    if (app->GetOpenDocuments(&docs) == S_OK && docs) {
        IQmlDoc* batch[16];
        for (;;) {
            unsigned fetched = 0;
            docs->Next(16, batch, &fetched);
            if (fetched == 0) break;
            // This loop runs through the whole batch even after an assembly was found, because
            // each pointer handed out must be released. With 20 documents and no assembly the
            // batches are 16, 4 and 0, and the 0 ends the search.
            for (unsigned i = 0; i < fetched; ++i) {
                if (typeOf(batch[i]) == 2) assemblySeen = true;
                batch[i]->Release();
            }
            if (assemblySeen) break;
        }
        docs->Release();
    }
    // An assembly that is open but not active gets no handler here, yet its presence is enough to
    // load the libraries.
    if (assemblySeen) loadRoutingLibraries();

    CAmApp* a = am_GetApp();
    // During playback or a regression test the libraries are loaded whatever documents are open.
    if (a->isPlayBackOn(false) || a->isRegressionTestOn()) loadRoutingLibraries();
    addTypeLibReference();
}

// Only the live singleton tears things down. The toolbars go first, while the manager can still be
// found, and g_manager is cleared before the document handlers are deleted, so code run by their
// deletion gets null from instance() instead of a half-dismantled manager.
rtuiApplicationManager_c::~rtuiApplicationManager_c() {
    if (m_live && g_manager == this) {
        while (!m_toolbars.IsEmpty()) delete m_toolbars.RemoveHead();
        shutdownRouteFunction();
        m_app->Release();
        g_manager = nullptr;
        while (!m_docHandlers.IsEmpty()) delete m_docHandlers.RemoveHead();
        removeTypeLibReference();
        if (AfxGetMainWnd() && g_routingCommandManager) {
            g_routingCommandManager->Release();
            g_routingCommandManager = nullptr;
        }
        // The automation object stays with the host, which holds its own
        // reference; ours end with the manager.
        if (m_addinDispatch) m_addinDispatch->Release();
        if (m_addinObject) m_addinObject->ExternalRelease();
        m_addinDispatch = nullptr;
        m_addinObject = nullptr;
    }
    m_toolbars.RemoveAll();
    m_docHandlers.RemoveAll();
    detach();
}

// The order matters: registering the automation object yields the cookie, the cookie is needed for
// the callback and the command manager, and the toolbars need the command manager. The automation
// object must also be in place by then, as addCommandItem asks it for the callback names.
void rtuiApplicationManager_c::registerWithHost(rtuiApplicationManager_c* mgr, IQmlApp* app) {
    if (!mgr || !app) return;
    mgr->m_addinObject = new routingAddinObject;
    mgr->m_addinDispatch = mgr->m_addinObject->GetIDispatch(true);
    app->RegisterAddinObject(kAddinClsid, 0, mgr->m_addinDispatch, &mgr->m_cookie);
    app->SetAddinCallback(mgr->m_cookie, L"appCallbackFunction");
    ICommandManager* cm = nullptr;
    // The reference received here is kept in the global and released by the destructor.
    if (SUCCEEDED(app->GetCommandManager(mgr->m_cookie, &cm))) g_routingCommandManager = cm;
    if (g_routingCommandManager) mgr->createToolbars();
}

void rtuiApplicationManager_c::addTypeLibReference() {
    am_GetApp()->setUserTypeLibReferences({CString(kTypeLib)});
}
void rtuiApplicationManager_c::removeTypeLibReference() {
    am_GetApp()->removeUserTypeLibReferences({CString(kTypeLib)});
}

void rtuiApplicationManager_c::createToolbars() {
    // With the preference off no group is made, and later findToolbar calls answer null.
    if (!uiEnvironment_c::get()->getBOOL(prefCommandGroups)) return;
    rtuiApiToolbar_c* groups[] = {new rtuiRoutingMainToolbar_c(m_app),      new rtuiPipingToolbar_c(m_app),
                                  new rtuiTubingToolbar_c(m_app),           new rtuiElectricalToolbar_c(m_app),
                                  new rtuiUserDefinedRouteToolbar_c(m_app), new rtuiRoutingToolsToolbar_c(m_app)};
    // Groups are created in array order, which is also the order in which getPosition hands out
    // positions. Only groups that were made enter the list, which then owns them.
    for (rtuiApiToolbar_c* g : groups) {
        if (g->create()) m_toolbars.AddTail(g);
        else delete g;
    }
    updateRoutingMenus();
    refreshRouteTypeCache(nullptr, 1);
}

rtuiApiToolbar_c* rtuiApplicationManager_c::findToolbar(const CRuntimeClass* cls) {
    if (!cls) return nullptr;
    for (POSITION p = m_toolbars.GetHeadPosition(); p;) {
        rtuiApiToolbar_c* g = m_toolbars.GetNext(p);
        // IsKindOf also accepts derived classes, so the first match in creation order wins.
        if (g->IsKindOf(cls)) return g;
    }
    return nullptr;
}

void rtuiApplicationManager_c::removeToolbars() {
    while (!m_toolbars.IsEmpty()) {
        rtuiApiToolbar_c* g = m_toolbars.RemoveHead();
        // The host's toolbar is removed before the object is deleted, because the removal needs
        // the group's user id.
        removeApiToolbar(g);
        delete g;
    }
}

void rtuiApplicationManager_c::addDocumentHandler(CControlItem* h) {
    if (h) m_docHandlers.AddTail(h);
}

// Only unlinks the handler and does not delete it, since the handler deletes itself; one that is
// not in the list is ignored.
void rtuiApplicationManager_c::removeDocumentHandler(CControlItem* h) {
    if (POSITION p = m_docHandlers.Find(h)) m_docHandlers.RemoveAt(p);
}

// The handlers made with new are not lost: each one adds itself to the manager's list in its
// constructor. An unknown type returns without touching the menus.
void rtuiApplicationManager_c::attachDocumentHandler(IDispatch* doc, int type) {
    switch (type) {
    case 1: new rtuiPartEventHandler_c(doc); break;
    case 2:
        // The calls into qmlRTU only find it among modules already loaded, so it is brought in
        // before the assembly can raise events.
        loadRoutingLibraries();
        new rtuiAssemblyEventHandler_c(doc);
        break;
    case 3: {
        loadRoutingLibraries();
        void* p = nullptr;
        if (doc && SUCCEEDED(doc->QueryInterface(IID_IQmlModelDoc, &p)) && p) {
            auto* md = static_cast<IQmlModelDoc*>(p);
            IStream* stream = nullptr;
            if (md->OpenNamedStorage(L"FlattenAnnotationData", 1, &stream) == S_OK && stream) {
                loadRoutingLibraries();
                // The stream is released before the storage it came from is given back.
                stream->Release();
            }
            md->ReleaseNamedStorage(L"FlattenAnnotationData");
            md->Release();
        }
        new rtuiDrawingEventHandler_c(doc);
        break;
    }
    default: return;
    }
    updateRoutingMenus();
}

// The host passes only a name, so the document is looked up first. The answer is 1 only when that
// lookup gave S_OK, whether or not a handler was attached.
int rtuiApplicationManager_c::OnDocumentOpened(const wchar_t* fileName) {
    IQmlDoc* d = nullptr;
    HRESULT hr = m_app ? m_app->GetOpenDocumentByName(fileName, &d) : E_FAIL;
    if (d) {
        int type = typeOf(d);
        void* disp = nullptr;
        if (SUCCEEDED(d->QueryInterface(IID_IDispatch, &disp)) && disp) {
            attachDocumentHandler(static_cast<IDispatch*>(disp), type);
            static_cast<IDispatch*>(disp)->Release();
        }
        d->Release();
    }
    return hr == S_OK ? 1 : 0;
}

int rtuiApplicationManager_c::OnNewDocument(IDispatch* doc, int type) {
    attachDocumentHandler(doc, type);
    return 0;
}

// The host is going away, so the manager ends its own life; no member may be touched after the
// delete.
int rtuiApplicationManager_c::OnAppDestroyed() {
    delete this;
    return 0;
}

// The cast is valid only behind the assembly test. The manipulators follow the user's preference
// only while a route sketch is being edited and the assembly has an active route. The route-type
// cache is refreshed for other documents too, as its content belongs to the active assembly.
int rtuiApplicationManager_c::OnActiveDocChanged() {
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    if (modelDocState_c::isAssemblyDoc(doc)) {
        auto* a = static_cast<uiAssemblyDoc_c*>(doc);
        uiAssemblyDoc_c::getOrSetTop(nullptr, a, 0);
        if (getSketchEditedRouteType(nullptr)) {
            int show = uiEnvironment_c::get()->getBOOL(prefFixedLengthManipulators);
            if (uiAssemblyDoc_c* route = a->getActiveRoute()) routeDocShowHideFixedLengthManipulators(route, show);
        }
    }
    refreshRouteTypeCache(nullptr, 1);
    return 0;
}

const afxEventSinkMap_s* rtuiApplicationManager_c::GetEventSinkMap() const {
    using M = rtuiApplicationManager_c;
    // The numbers are the host's event ids, and each method's parameters must fit the arguments of
    // its event. The null parent ends the chain of tables.
    static const afxEventSinkMap_s map{nullptr,
                                       {
                                           afxOnEvent(1, &M::OnDocumentOpened),
                                           afxOnEvent(2, &M::OnNewDocument),
                                           afxOnEvent(3, &M::OnAppDestroyed),
                                           afxOnEvent(4, &M::OnActiveDocChanged),
                                       }};
    return &map;
}
