#pragma once
#include "com/connectionPoint.h"
#include "com/variant.h"

// The host's automation interfaces that an add-in calls through their tables.
struct IQmlDoc;
struct ICommandManager;
struct ICommandGroup;

extern QMLAPI const IID IID_IQmlApp;  // also answers as IQmlHost
extern QMLAPI const IID IID_IQmlHost;
extern QMLAPI const IID IID_IQmlDoc;
extern QMLAPI const IID IID_IQmlModelDoc;
extern QMLAPI const IID DIID_QmlAppEvents;
extern QMLAPI const IID DIID_QmlPartDocEvents;
extern QMLAPI const IID DIID_QmlAssemblyDocEvents;
extern QMLAPI const IID DIID_QmlDrawingDocEvents;

// Enumerator of the open documents.
struct IEnumQmlDocs : IUnknown {
    // Fetches up to count documents (each with a reference added).
    virtual HRESULT Next(unsigned count, IQmlDoc** docs, unsigned* fetched) = 0;

protected:
    ~IEnumQmlDocs() = default;
};

// Host application events (default source interface): 1 document opened
// (file name), 2 new document (document, type), 3 application destroyed,
// 4 active document changed.
struct IQmlApp : IDispatch {
    virtual HRESULT RegisterAddinObject(const wchar_t* clsid, int flags, IDispatch* object, int* cookie) = 0;
    virtual HRESULT SetAddinCallback(int cookie, const wchar_t* methodName) = 0;
    virtual HRESULT GetCommandManager(int cookie, ICommandManager** out) = 0;
    // S_OK and an object when the host has a current document, S_FALSE else.
    virtual HRESULT GetFirstDocument(IUnknown** out) = 0;
    virtual HRESULT GetActiveDocument(IQmlDoc** out) = 0;
    virtual HRESULT GetOpenDocuments(IEnumQmlDocs** out) = 0;
    virtual HRESULT GetOpenDocumentByName(const wchar_t* fileName, IQmlDoc** out) = 0;

protected:
    ~IQmlApp() = default;
};
// The same host face under the name the route-function library knows it by.
using IQmlHost = IQmlApp;

// Document events: 2 destroyed; assemblies also 14, 15, 20, 29, 30, 42.
struct IQmlDoc : IDispatch {
    // 1 part, 2 assembly, 3 drawing.
    virtual HRESULT GetType(int* type) = 0;
    virtual HRESULT GetPathName(BSTR* path) = 0;

protected:
    ~IQmlDoc() = default;
};

struct IQmlModelDoc : IUnknown {
    // Named storage of add-in data; STG_E_FILENOTFOUND when the document has none.
    virtual HRESULT OpenNamedStorage(const wchar_t* name, int readOnly, IStream** out) = 0;
    virtual HRESULT ReleaseNamedStorage(const wchar_t* name) = 0;

protected:
    ~IQmlModelDoc() = default;
};

extern QMLAPI const IID IID_ICommandGroup;
extern QMLAPI const IID IID_ICommandGroup2;

// A command group: a menu and a toolbar of an add-in's commands.
struct ICommandGroup : IUnknown {
    virtual HRESULT get_Name(BSTR* out) = 0;
    // The three group properties (their meaning is the host's).
    virtual HRESULT put_LayoutOption(int v) = 0;
    virtual HRESULT put_HasToolbar(int v) = 0;
    virtual HRESULT put_HasMenu(int v) = 0;
    // Icon lists: a VT_ARRAY of VT_BSTR file names of ".bmp" files, one per
    // size; the main icon is one square picture, the toolbar strip a row of
    // square pictures, one per image index.
    virtual HRESULT put_MainIconList(const VARIANT* files) = 0;
    virtual HRESULT put_IconList(const VARIANT* files) = 0;
    // The old icon set: small and large picture of each list, one file each.
    virtual HRESULT put_SmallMainIcon(const wchar_t* file) = 0;
    virtual HRESULT put_LargeMainIcon(const wchar_t* file) = 0;
    virtual HRESULT put_SmallIconList(const wchar_t* file) = 0;
    virtual HRESULT put_LargeIconList(const wchar_t* file) = 0;
    // Shows the group: its menu and its toolbar. *ok 1 when done.
    virtual HRESULT Activate(int* ok) = 0;

protected:
    ~ICommandGroup() = default;
};

// The newer group interface, through which items are added.
struct ICommandGroup2 : ICommandGroup {
    // position -1 adds at the end; *index is the item's index in the group.
    virtual HRESULT AddCommandItem2(int key, const wchar_t* name, int position, const wchar_t* hint,
                                    const wchar_t* tooltip, int imageIndex, const wchar_t* commandMethod,
                                    const wchar_t* stateMethod, int commandId, int option, int* index) = 0;

protected:
    ~ICommandGroup2() = default;
};

struct ICommandManager : IUnknown {
    // Answers 0 (S_OK) and the group, or the host's failure code.
    virtual HRESULT CreateCommandGroup(int userId, const wchar_t* title, const wchar_t* hint, const wchar_t* tooltip,
                                       int position, ICommandGroup** out) = 0;
    virtual HRESULT RemoveCommandGroup(int userId) = 0;

protected:
    ~ICommandManager() = default;
};
