#pragma once
#include "addin/CControlItem.h"
#include "afx/CList.h"

struct IQmlApp;
struct ICommandManager;
class routingAddinObject;
class rtuiApiToolbar_c;
struct CRuntimeClass;

// The add-in's one long-lived object: holds the host application, listens to
// its events, owns the command groups and the document handlers, keeps the
// automation object and sets up and tears down everything in order.
class rtuiApplicationManager_c : public CControlItem {
public:
    explicit rtuiApplicationManager_c(IQmlApp* app);
    ~rtuiApplicationManager_c() override;

    // The one manager, null until one with a host interface is built.
    static rtuiApplicationManager_c* instance();
    IQmlApp* hostApp() const { return m_app; }
    int cookie() const { return m_cookie; }
    routingAddinObject* addinObject() const { return m_addinObject; }

    // Loads qmlRTU, the page library and the route-function library when
    // routing is about to be needed; safe to call any number of times.
    void loadRoutingLibraries();
    void attachDocumentHandler(IDispatch* doc, int type);
    void addDocumentHandler(CControlItem* h);
    void removeDocumentHandler(CControlItem* h);
    int documentHandlerCount() const { return m_docHandlers.GetCount(); }
    // The command groups: made once at registration, removed at detach.
    void createToolbars();
    rtuiApiToolbar_c* findToolbar(const CRuntimeClass* cls);
    void removeToolbars();
    void updateRoutingMenus();

    static void registerWithHost(rtuiApplicationManager_c* mgr, IQmlApp* app);
    static void addTypeLibReference();
    static void removeTypeLibReference();

protected:
    const afxEventSinkMap_s* GetEventSinkMap() const override;

private:
    int OnDocumentOpened(const wchar_t* fileName);
    int OnNewDocument(IDispatch* doc, int type);
    int OnAppDestroyed();
    int OnActiveDocChanged();

    IQmlApp* m_app = nullptr;
    CList<rtuiApiToolbar_c*> m_toolbars{10};
    CList<CControlItem*> m_docHandlers{10};
    routingAddinObject* m_addinObject = nullptr;
    IDispatch* m_addinDispatch = nullptr;
    int m_cookie = 0;
    bool m_live = false;  // holds the host interface and is the singleton
};

// The host command manager, filled at registration.
extern ICommandManager* g_routingCommandManager;
