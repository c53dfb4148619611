#pragma once
#include "afx/CString.h"
#include "routing/moRouteType.h"
#include "ui/dlgClosure.h"
#include "ui/dlgClosureHold.h"

#include <algorithm>

class moBaseRouteProperty_c;

// The routing closure handed to a property page of the page library. The page
// reads the fields by position, so their order and widths are fixed. Built by
// both the add-in and qmlRTU, hence defined here in full.
class dveRoutingClosure_c : public dlgClosure_c {
public:
    // The host's pages hold the closure through its count.
    dveRoutingClosure_c() { dlgClosureHold_c::enrol(this, &m_refCount); }
    ~dveRoutingClosure_c() override {
        dlgClosureHold_c::withdraw(this);
        delete[] m_choiceList;
    }
    dveRoutingClosure_c(const dveRoutingClosure_c&) = delete;
    dveRoutingClosure_c& operator=(const dveRoutingClosure_c&) = delete;

    // 1 for the routing and simple-route closures, 3 for the route-property
    // closure: the page tells them apart by it.
    virtual int getClosureKind() const { return 1; }
    virtual moBaseRouteProperty_c* getEditedProperty() const { return nullptr; }

    // The page may outlive the caller's list, so the closure keeps a copy.
    void setChoiceList(const int* choices, int count) {
        delete[] m_choiceList;
        m_choiceList = nullptr;
        m_choiceCount = 0;
        if (!choices || count <= 0) return;
        m_choiceList = new int[static_cast<size_t>(count)];
        std::copy(choices, choices + count, m_choiceList);
        m_choiceCount = count;
    }

    // A holder (the builder that still needs the closure after the loader
    // returns, or a page that keeps it) adds a reference for as long as it
    // needs the closure.
    void addRef() { ++m_refCount; }
    // Drops a hold; the holder whose release brings the count to 0 frees the
    // closure. Answers the count left (0: freed).
    int release() {
        if (--m_refCount > 0) return m_refCount;
        delete this;
        return 0;
    }

    // A holder adds 1 while it needs the closure and deletes it when its
    // release brings the count back to 0.
    int m_refCount = 0;
    void* m_firstObject = nullptr;  // e.g. the connection point a page works on
    void* m_reserved1 = nullptr;
    void* m_reserved2 = nullptr;
    int m_choiceCount = 0;
    int* m_choiceList = nullptr;  // owned
    int m_reserved3 = 0;
    int m_pageMode1 = 1;
    int m_pageMode2 = 2;
    int m_routeType = moRouteAny;
    int m_reserved4 = 0;
    int m_reserved5 = 0;
    CString m_documentName;
};
