#pragma once
#include "pagedata/dveRoutingClosure.h"

class moBaseRouteProperty_c;
class moFabricatedRoute_c;
class uiModelDoc_c;
class uiRouteAppCtrl_c;

// The route-property closure: the routing closure of a page that edits one
// route property (route properties, splice, coverings).
class dveRoutingPropClosure_c : public dveRoutingClosure_c {
public:
    dveRoutingPropClosure_c(uiModelDoc_c* document, void* firstObject, moBaseRouteProperty_c* editedProperty,
                            void* routeValue, int choiceCount, const int* choiceList)
        : m_document(document), m_editedProperty(editedProperty), m_routeValue(routeValue) {
        m_firstObject = firstObject;
        setChoiceList(choiceList, choiceCount);
        m_pageMode1 = 0;
        m_pageMode2 = 0;
    }

    int getClosureKind() const override { return 3; }
    moBaseRouteProperty_c* getEditedProperty() const override { return m_editedProperty; }

    uiModelDoc_c* m_document;
    moBaseRouteProperty_c* m_editedProperty;
    void* m_routeValue;  // what the route-properties page needs of the route
    void* m_reserved6 = nullptr;
    CString m_firstLabel;   // entity whose property is edited
    CString m_secondLabel;  // component that owns the connection point
    uiRouteAppCtrl_c* m_routeApp = nullptr;
    // Non-zero while the page wants its caller's message loop to keep running.
    int m_pageUp = 0;
    int m_resultWanted = 0;
    // Set when the page is dismissed through the window's close command.
    int m_cancelled = 0;
    int m_callerValue = 0;
    int m_pageOption = 1;
    int m_reserved7 = 0;
    int m_coveringMode = 0;
    moFabricatedRoute_c* m_route = nullptr;
};
