/*
 * Listens to the events of one open document, with one handler class for each kind of document. A
 * handler registers with the application manager when built, and unlinks and deletes itself when
 * the document is destroyed. Assembly handlers also refresh the route-type cache when certain
 * events arrive.
 */
#include "addin/rtuiDocEventHandler.h"
#include "addin/routingLibraries.h"
#include "addin/rtuiApplicationManager.h"

// Must be created with new, because OnDocDestroyed deletes the object. Without a manager it still
// listens but is in no list.
rtuiDocEventHandler_c::rtuiDocEventHandler_c(IDispatch* doc) {
    attach(doc);
    if (auto* mgr = rtuiApplicationManager_c::instance()) mgr->addDocumentHandler(this);
}

int rtuiDocEventHandler_c::OnDocDestroyed() {
    // Unlinking comes before the delete; otherwise the manager's destructor would delete the same
    // handler again.
    if (auto* mgr = rtuiApplicationManager_c::instance()) mgr->removeDocumentHandler(this);
    delete this;
    return 0;
}

// The base table is empty; each kind of document chains its own to it.
const afxEventSinkMap_s* rtuiDocEventHandler_c::GetEventSinkMap() const {
    static const afxEventSinkMap_s map{nullptr, {}};
    return &map;
}

const afxEventSinkMap_s* rtuiPartEventHandler_c::GetEventSinkMap() const {
    // The call names the base class, which bypasses the virtual dispatch; a plain call would come
    // back to this method without end.
    static const afxEventSinkMap_s map{rtuiDocEventHandler_c::GetEventSinkMap(),
                                       {afxOnEvent(2, &rtuiPartEventHandler_c::OnDocDestroyed)}};
    return &map;
}

// Three methods do the same work because the events 29, 14 and 20 carry different arguments.
int rtuiAssemblyEventHandler_c::OnRouteAssembliesChanged0(IDispatch*) {
    refreshRouteTypeCache(nullptr, 1);
    return 0;
}
int rtuiAssemblyEventHandler_c::OnRouteAssembliesChanged1(IDispatch*, int) {
    refreshRouteTypeCache(nullptr, 1);
    return 0;
}
int rtuiAssemblyEventHandler_c::OnRouteAssembliesChanged2(int, const wchar_t*) {
    refreshRouteTypeCache(nullptr, 1);
    return 0;
}

const afxEventSinkMap_s* rtuiAssemblyEventHandler_c::GetEventSinkMap() const {
    using H = rtuiAssemblyEventHandler_c;
    // Event 2 is listed in each derived table, as the base table holds no entries to inherit.
    static const afxEventSinkMap_s map{rtuiDocEventHandler_c::GetEventSinkMap(),
                                       {
                                           afxOnEvent(2, &H::OnDocDestroyed),
                                           afxOnEvent(29, &H::OnRouteAssembliesChanged0),
                                           afxOnEvent(14, &H::OnRouteAssembliesChanged1),
                                           afxOnEvent(20, &H::OnRouteAssembliesChanged2),
                                           afxOnEvent(30, &H::OnIgnored2),
                                           afxOnEvent(15, &H::OnIgnored1),
                                           afxOnEvent(42, &H::OnIgnored0),
                                       }};
    return &map;
}

// A drawing reacts only to its own destruction, so it never refreshes the route-type cache.
const afxEventSinkMap_s* rtuiDrawingEventHandler_c::GetEventSinkMap() const {
    static const afxEventSinkMap_s map{rtuiDocEventHandler_c::GetEventSinkMap(),
                                       {afxOnEvent(2, &rtuiDrawingEventHandler_c::OnDocDestroyed)}};
    return &map;
}
