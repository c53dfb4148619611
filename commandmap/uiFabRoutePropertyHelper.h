#pragma once
#include "afx/CString.h"
#include "qmlexport.h"
#include <vector>

class moFabricatedRoute_c;
class moFabRouteInLineFittingRef_c;
class uiAssemblyDoc_c;

// Route property helper of a route model and a document. One process-wide
// re-entrancy count goes with it: a helper raises it while it lives, and
// callers that set connection-point properties without a helper of their
// own raise it around the call. The property setting acts only at count 1,
// so a nested property flow leaves the fittings to the outer one.
class QMLAPI uiFabRoutePropertyHelper_c {
public:
    uiFabRoutePropertyHelper_c(moFabricatedRoute_c* route, uiAssemblyDoc_c* doc);
    ~uiFabRoutePropertyHelper_c();
    uiFabRoutePropertyHelper_c(const uiFabRoutePropertyHelper_c&) = delete;
    uiFabRoutePropertyHelper_c& operator=(const uiFabRoutePropertyHelper_c&) = delete;

    moFabricatedRoute_c* getRoute() const { return m_route; }
    uiAssemblyDoc_c* getDocument() const { return m_doc; }

    static int depth();
    static void raiseDepth();
    static void lowerDepth();

    // Sets the route properties of the fitting's connection points when they
    // are still incomplete: the route's default property applies without the
    // route-properties page. *changed becomes 1 when the fitting got them.
    // Nothing without a route or a fitting component, or at a count other
    // than 1. The two ints are the host's and not used.
    static void setPropsForConnPoints(moFabricatedRoute_c* route, uiAssemblyDoc_c* doc,
                                      moFabRouteInLineFittingRef_c* fitting, int, int* changed, int);

    // The fittings the property map lists get their connection-point
    // properties; the map is brought up to date when one was listed or it
    // asks for it. Nothing without a route or property map.
    void updateFittingsWhichNeedUIUpdate(int a, int b);
    // The default properties at the route's branch points; then the map is
    // brought up to date when it asks for it.
    void updatePropertiesAtBranchPoints(int a);
    // One configuration of a bend part as the bend-part resolution reads
    // it: its name and the value of its configurable parameter.
    struct bendConfig_s {
        CString name;
        CString value;
    };
    // Chooses the bend configuration for a wanted identifier: the first
    // whose value contains the identifier or is contained in it (or any
    // when the size changed; then the scan goes on until the value holds
    // the number at the end of the identifier, a later choice replacing an
    // earlier one). Without a choice, a schedule candidate ("schedule" or
    // "sch" in its value, the identifier holding "sch<n>" or "sch <n>" of
    // its schedule number, any case) named as the current bend
    // configuration (when that equals the identifier, ignoring case) or as
    // the identifier in lower case is taken. 1 and *chosen when one was.
    static int chooseBendConfiguration(const std::vector<bendConfig_s>& configs, const CString& wanted,
                                       const CString& currentBendConfig, int sizeChanged, CString* chosen);

private:
    moFabricatedRoute_c* m_route;
    uiAssemblyDoc_c* m_doc;
};
