/*
 * Declares the event sinks for open documents: a common base plus part, assembly and drawing
 * versions, each naming its events through its own GetEventSinkMap override. The assembly version
 * also declares methods for route assembly changes and stubs for events that need no work.
 */
#pragma once
#include "addin/CControlItem.h"

// Event handler of one open document; the manager's list owns it from its
// construction until the document's destroy event or the manager's end.
class rtuiDocEventHandler_c : public CControlItem {
public:
    explicit rtuiDocEventHandler_c(IDispatch* doc);

protected:
    const afxEventSinkMap_s* GetEventSinkMap() const override;
    int OnDocDestroyed();
};

class rtuiPartEventHandler_c : public rtuiDocEventHandler_c {
public:
    using rtuiDocEventHandler_c::rtuiDocEventHandler_c;

protected:
    const afxEventSinkMap_s* GetEventSinkMap() const override;
};

class rtuiAssemblyEventHandler_c : public rtuiDocEventHandler_c {
public:
    using rtuiDocEventHandler_c::rtuiDocEventHandler_c;

protected:
    const afxEventSinkMap_s* GetEventSinkMap() const override;

private:
    int OnRouteAssembliesChanged0(IDispatch*);
    int OnRouteAssembliesChanged1(IDispatch*, int);
    int OnRouteAssembliesChanged2(int, const wchar_t*);
    // The three OnIgnored stubs differ only in their parameter lists, so a map entry can use the
    // one that fits its event's arguments; each answers 0 and touches nothing.
    int OnIgnored2(IDispatch*, IDispatch*) { return 0; }
    int OnIgnored1(IDispatch*, int) { return 0; }
    int OnIgnored0() { return 0; }
};

class rtuiDrawingEventHandler_c : public rtuiDocEventHandler_c {
public:
    using rtuiDocEventHandler_c::rtuiDocEventHandler_c;

protected:
    const afxEventSinkMap_s* GetEventSinkMap() const override;
};
