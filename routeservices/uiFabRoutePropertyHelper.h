#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

#include <cstdint>
#include <vector>

class moBaseRouteProperty_c;
class moComponent_c;
class moConnectionPoint_c;
class moFabricatedRoute_c;
class sgEntHandle;
class uoSelectedObj_c;
class moFabRouteInLineFittingRef_c;
class uiAssemblyDoc_c;

// Route property helper of a route model and a document. The live helpers
// are counted: the connection-point work runs only when exactly one is
// alive, so a nested property flow leaves the fittings to the outer one.
class QMLAPI uiFabRoutePropertyHelper_c {
public:
    uiFabRoutePropertyHelper_c(moFabricatedRoute_c* route, uiAssemblyDoc_c* doc);
    ~uiFabRoutePropertyHelper_c();
    uiFabRoutePropertyHelper_c(const uiFabRoutePropertyHelper_c&) = delete;
    uiFabRoutePropertyHelper_c& operator=(const uiFabRoutePropertyHelper_c&) = delete;

    moFabricatedRoute_c* getRoute() const { return m_route; }
    uiAssemblyDoc_c* getDocument() const { return m_doc; }

    static std::uint32_t iInstanceCount;

    // Shows the route-properties page for the property; `highlight` lists
    // the entities shown with it (may be null). *cancelled (when given)
    // becomes 1 when the page was closed through its window. Answers 0 when
    // a message of the page's loop closed the document (its route and the
    // property are then gone: the caller reads nothing of them), else 1.
    int iDoDialog(moBaseRouteProperty_c* property, void* firstObject, const std::vector<sgEntHandle*>* highlight,
                  const CString& firstLabel, const CString& secondLabel, int highlightOn, int* cancelled,
                  int callerValue);
    // Resolves the property of a connection point from its library parts
    // alone; 1 when it was.
    int iDontDoDialog(moBaseRouteProperty_c* property, moConnectionPoint_c* cp);
    // The four below answer 0 when a page's loop closed the document (the
    // route, its map and fittings went with it: the caller reads nothing of
    // them), else 1.
    // Sets the pending properties of the fitting's connection points:
    // silently where the library allows, else on the page (without
    // pageAllowed they stay pending). *changed becomes 1 when none is left
    // pending.
    int setPropsForConnPoints(moFabRouteInLineFittingRef_c* fitting, int highlightOn, int* changed = nullptr,
                              int pageAllowed = 1);
    int setDefaultBranchPointProps(int highlightOn);
    int updateFittingsWhichNeedUIUpdate(int highlightOn, int flag);
    int updatePropertiesAtBranchPoints(int highlightOn);
    // A new selection object of a route sketch entity while the route
    // sketch is being edited in the document, else null.
    uoSelectedObj_c* createSelectedEntity(const sgEntHandle* ent) const;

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
    // 1 when the property's nominal size differs from the route default's
    // while a page that sets sizes is up in the document or the document
    // holds guideline data: then any pipe of the new size will do.
    int isSizeChanged(const moBaseRouteProperty_c* property) const;

private:
    // Selects the entities (the first replaces the selection) and, while a
    // fitting's connection point is asked for, the fitting's component with
    // mark 8; not while a macro plays back or a regression test runs.
    void highlight(const std::vector<sgEntHandle*>& ents) const;

    moFabricatedRoute_c* m_route;
    uiAssemblyDoc_c* m_doc;
    // The fitting whose connection point's page is up, shown with its
    // segments.
    moComponent_c* m_highlightedFitting = nullptr;
};
