/*
 * Takes a route object and an optional sketch entity through to the route-properties page. The
 * constructor does the whole job: it checks the route's class, raises the shared re-entrancy count
 * around the display call and lowers it afterwards. The display step updates the property map,
 * picks a property with its label and hands both to the page in a closure.
 */
#include "commandmap/uiFabRoutePropertyHelperDispatcher.h"
#include "app/messageBox.h"
#include "pagedata/dveRoutingPropClosure.h"
#include "commandmap/uiFabRoutePropertyHelper.h"
#include "resources/stringTable.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgEntHandle.h"
#include "ui/dlgLoader.h"
#include "ui/uiModelDoc.h"
#include <new>
#include <string>

namespace {
constexpr int kPageRouteProperties = 14520;
constexpr int kMsgNoProperty = 12835;
constexpr int kTextDefaultProperties = 12768;

// The entity as the host names it ("Line3", "Arc1").
CString entityName(const sgEntHandle& e) {
    static const wchar_t* kinds[] = {L"Point", L"Line", L"Arc", L"Spline"};
    int t = e.getType();
    // The index counts from zero and the name from one: type 1 with index 2 gives "Line3".
    return CString(std::wstring(t >= 0 && t <= 3 ? kinds[t] : L"Entity") + std::to_wstring(e.getIndex() + 1));
}
}  // namespace

uiFabRoutePropertyHelperDispatcher_c::uiFabRoutePropertyHelperDispatcher_c(CObject* route, uiModelDoc_c* doc,
                                                                           const sgEntHandle* ent, uoSelectedObj_c* sel,
                                                                           int flag)
    : m_doc(doc) {
    // On this return m_fab stays null, so a later direct call to displayFabRouteProperty ends at
    // once too.
    if (!route || !route->IsKindOf(RUNTIME_CLASS(moFabricatedRoute_c))) return;
    m_fab = static_cast<moFabricatedRoute_c*>(route);
    uiFabRoutePropertyHelper_c::raiseDepth();
    displayFabRouteProperty(ent, sel, flag);
    uiFabRoutePropertyHelper_c::lowerDepth();
}

void uiFabRoutePropertyHelperDispatcher_c::displayFabRouteProperty(const sgEntHandle* ent, uoSelectedObj_c* sel,
                                                                   int flag) {
    moPropertySketchMap_c* map = m_fab ? m_fab->getPropertySketchMap() : nullptr;
    if (!map || !m_doc) return;
    // Runs before the lookups below, and also when a selected object then ends the call.
    map->update();
    // Connection points of components are edited from their own pages.
    if (sel) return;
    moBaseRouteProperty_c* property = nullptr;
    CString label;
    // A null or invalid handle falls through to the route's default property.
    if (ent && ent->isValid()) {
        property = map->getProperty(ent);
        label = entityName(*ent);
    } else {
        property = map->getDefaultProperty();
        label = ut_LoadString(kTextDefaultProperties);
    }
    if (!property) {
        ui_MessageBoxId(kMsgNoProperty, MB_ICONEXCLAMATION);
        return;
    }
    static const int choices[] = {0, 2, 4};
    auto* closure = new (std::nothrow) dveRoutingPropClosure_c(m_doc, nullptr, property, m_fab, 3, choices);
    if (!closure) return;
    // Filled in before the page is constructed, because the page receives the closure there.
    closure->m_firstLabel = label;
    closure->m_callerValue = flag;
    closure->m_route = m_fab;
    dlgLoader_c page(kPageRouteProperties, L"qmlroutingdve", m_doc, closure);
}
