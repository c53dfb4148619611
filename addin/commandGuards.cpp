/*
 * Answers whether routing commands may run at this moment, mostly as 1 or 0. The tests narrow step
 * by step: the active document, its edit target when it is an assembly, that target as a route
 * assembly, and last the route's sketch as the sketch in progress. The compound guards combine
 * these with the lock state, the open property page and the route-type cache. Nothing is
 * remembered between calls, so an answer holds only until the host's state changes.
 */
#include "addin/commandGuards.h"
#include "addin/routeDocCalls.h"
#include "addin/routingLibraries.h"
#include "addin/routingMenus.h"
#include "app/CAmApp.h"
#include "app/uiEnvironment.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "pagedata/routeCommandIds.h"
#include "pagedata/routePageIds.h"
#include "resources/stringTable.h"
#include "routing/moFabricatedRoute.h"
#include "ui/baseDocInterface.h"
#include "ui/baseDocState.h"
#include "ui/modelDocInterface.h"
#include "ui/modelDocSketch.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSketch.h"

#include <algorithm>
#include <initializer_list>

namespace {
uiModelDoc_c* activeDoc() {
    return am_GetApp()->activeRecipeDoc();
}

// The edit-target model of the active document when that is an assembly.
moModel_c* editTargetOfAssembly(uiModelDoc_c* doc) {
    // Null for a part or drawing, which makes the guards built on it answer 0 there.
    return modelDocState_c::isAssemblyDoc(doc) ? doc->getEditTargetModel() : nullptr;
}

moRouteAssembly_c* editedRouteAssembly(uiModelDoc_c* doc) {
    moModel_c* m = editTargetOfAssembly(doc);
    return isRouteAssembly(m) ? static_cast<moRouteAssembly_c*>(m) : nullptr;
}

// Route-sketch test: the route's sketch is the document's sketch in progress.
int isRouteSketchInEdit(uiModelDoc_c* doc, const moRouteAssembly_c* route) {
    uoSketch* s = modelDocSketch_c::moSketchInProgr(doc);
    moFabricatedRoute_c* r = route ? route->getRoute() : nullptr;
    // Both sketches must exist before they are compared; otherwise two nulls would count as a
    // match.
    return s && r && r->getRouteSketch() && s->getSketch() == r->getRouteSketch() ? 1 : 0;
}

bool oneOf(int v, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
}
}  // namespace

int isDocModifyBlocked(uiModelDoc_c* doc) {
    uiBlockMan_c* b = baseDocInterface_c::getBlockMan(doc);
    // A document without a block manager counts as not blocked.
    return b && (b->getBlockState() & uiBlockMan_c::BS_MODIFY_BLOCK) ? 1 : 0;
}

int isEditingShrinkWrapSubassembly() {
    uiModelDoc_c* doc = activeDoc();
    if (!baseDocState_c::isEditingSubassembly(doc)) return 0;
    // The edited document can differ from the active one: the shrink-wrap test is made on the
    // subassembly being edited, not on the assembly around it.
    uiModelDoc_c* edited = modelDocInterface_c::getEditDocument(doc);
    return modelDocState_c::isAssemblyDoc(edited) && modelDocState_c::isShrinkWrap(edited) ? 1 : 0;
}

// Returns 1 when routing must stay off, which includes having no document at all. A nonzero strict
// also refuses an edit target that is not ready yet; isRoutingCommandAvailable asks that way.
int isDocLockedForRouting(int strict) {
    uiModelDoc_c* doc = activeDoc();
    // The null test has to stay first, as the later terms and the code below use doc directly.
    if (!doc || doc->isPartDoc() || baseDocState_c::isOpenedViewOnly(doc) || modelDocState_c::isShrinkWrap(doc) ||
        doc->m_lockWord)
        return 1;
    if (modelDocState_c::isAssemblyDoc(doc)) {
        moModel_c* target = doc->getEditTargetModel();
        if (target && target->isLocked(0)) return 1;
        if (static_cast<uiAssemblyDoc_c*>(doc)->isEditLDR() == 1) return 1;
        if (strict && target && !target->isReady()) return 1;
    }
    if (isEditingShrinkWrapSubassembly() || doc->isAbbrViewActive(1) || uiEnvironment_c::get()->isLibFeatWndActive())
        return 1;
    return 0;
}

int isRoutingCommandAvailable() {
    uiModelDoc_c* doc = activeDoc();
    return doc && !isDocModifyBlocked(doc) && !isDocLockedForRouting(1) && !isFlattenedRouteEdited() ? 1 : 0;
}

int getEditedRouteType(int* out) {
    moRouteAssembly_c* route = editedRouteAssembly(activeDoc());
    if (!route) return 0;
    if (out) *out = route->routeKind();
    return 1;
}

// Stricter than getEditedRouteType: a route assembly being edited with its sketch closed gives 0
// here, and out is left untouched.
int getSketchEditedRouteType(int* out) {
    uiModelDoc_c* doc = activeDoc();
    moRouteAssembly_c* route = editedRouteAssembly(doc);
    if (!route || !isRouteSketchInEdit(doc, route)) return 0;
    if (out) *out = route->routeKind();
    return 1;
}

int isFlattenedRouteEdited() {
    moRouteAssembly_c* route = editedRouteAssembly(activeDoc());
    return route && route->isFlattened(0) ? 1 : 0;
}

int passesElectricalRouteCheck() {
    moRouteAssembly_c* route = editedRouteAssembly(activeDoc());
    return route && route->passesElectricalRouteCheck() ? 1 : 0;
}

int isElectricalRouteSketchEdited() {
    uiModelDoc_c* doc = activeDoc();
    if (!modelDocSketch_c::moSketchInProgr(doc)) return 0;
    moRouteAssembly_c* route = editedRouteAssembly(doc);
    return route && route->routeKind() == moRouteElectrical && isRouteSketchInEdit(doc, route) ? 1 : 0;
}

int isElectricalRouteSketchReady() {
    return passesElectricalRouteCheck() && getSketchEditedRouteType(nullptr) &&
                   modelDocSketch_c::moSketchInProgr(activeDoc())
               ? 1
               : 0;
}

int isEditTargetUnlocked() {
    moModel_c* target = editTargetOfAssembly(activeDoc());
    return target && !target->isLocked(0) ? 1 : 0;
}

// A null doc means the active one. The assembly's active route is asked first; the edited route
// counts only when that is no ribbon cable.
int isRibbonCableRouteActive(uiModelDoc_c* doc) {
    if (!doc) doc = activeDoc();
    if (!modelDocState_c::isAssemblyDoc(doc)) return 0;
    if (routeDocIsRibbonCableRoute(static_cast<uiAssemblyDoc_c*>(doc)->getActiveRoute())) return 1;
    moRouteAssembly_c* route = editedRouteAssembly(doc);
    return route && route->isRibbonCable() ? 1 : 0;
}

// The string comes back empty when there is no assembly edit target.
CString getEditTargetUniqId(uiModelDoc_c* doc) {
    moModel_c* target = editTargetOfAssembly(doc);
    CString id;
    if (target) target->getCustomProperty(CString(L"Uniq ID"), &id);
    return id;
}

// Tells which page is up as one number: -1 for no page or one it cannot identify, 0 for an add-in
// page with another title, otherwise an id that callers compare with their lists.
int getActiveRoutePageId() {
    uiModelDoc_c* doc = activeDoc();
    uiDvePage_c* page = modelDocInterface_c::getDVEDialog(doc);
    if (!page) return -1;
    if (!page->isTemplateByNumber()) {
        // An add-in's page of the host: known by its default title.
        if (!page->isAPIPage2()) return -1;
        const CString& title = page->getDefaultTitle();
        // The loaded string must begin with the title, so a title that is only its first part
        // matches too. An empty title is ruled out first, because an empty search text would be
        // found at position 0.
        return !title.IsEmpty() && ut_LoadString(23026).Find(title.str().c_str()) == 0 ? 23026 : 0;
    }
    int id = page->getTemplateId();
    // The split command shows its page under a template of its own.
    if (id == kPageSplitRoute && askRoutingUIExport("isSplitRtCmdRunning", nullptr)) return kCmdSplitRoute;
    return id;
}

// altType names a second kind that is just as welcome, -1 for none. With type piping and altType
// tubing, an edited electrical route gives 0 when checkEditedRoute is set, while an edited tubing
// route goes on to the page and cache tests.
int isRouteTypeAvailable(int type, int checkEditedRoute, int altType) {
    int edited = routeKindNone;
    if (checkEditedRoute && getEditedRouteType(&edited) && edited != type && edited != altType) return 0;
    if (oneOf(getActiveRoutePageId(), {6659, kPageRouteExtend, 7508, kPageSelectRoute, kPageNewRoute, kPageWireData,
                                       15185, 15711, 15714, kPageSplice, kCmdSplitRoute, 23026, kPageChangeRoute}))
        return 0;
    return isRouteTypeCached(type) || (altType != -1 && isRouteTypeCached(altType)) ? 1 : 0;
}

// Needs an assembly that is not a route itself and has no edit restriction, with no route sketch
// in edit.
int canStartNewRoute() {
    uiModelDoc_c* doc = activeDoc();
    moModel_c* model = modelDocInterface_c::getModel(doc);
    if (!modelDocState_c::isAssemblyDoc(doc) || !model || model->getEditRestriction() || isRouteAssembly(model))
        return 0;
    // Not the list of isRouteTypeAvailable: 6659, 15185, 15714 and 23026 are missing here, so a
    // change to one list does not carry over to the other.
    if (oneOf(getActiveRoutePageId(), {kPageRouteExtend, 7508, kPageSelectRoute, kPageNewRoute, kPageWireData, 15711,
                                       kPageSplice, kCmdSplitRoute, kPageChangeRoute}))
        return 0;
    return getSketchEditedRouteType(nullptr) ? 0 : 1;
}

// Without a route sketch in edit the cached kind alone decides. With one, the state is 1 only for
// the sketch's own kind, and the menu entry of that kind is updated on the way: a piping sketch
// gives 1 and touches 43644 for piping, but gives 0 for tubing.
int routePropertiesState(int kind) {
    if (!isRouteTypeAvailable(kind, 0, -1)) return 0;
    int edited = routeKindNone;
    if (!getSketchEditedRouteType(&edited)) return 1;
    if (edited != kind) return 0;
    int key = kind == moRoutePiping ? 43644 : kind == moRouteTubing ? 43634 : kind == moRouteElectrical ? 43618 : 43506;
    setMenuItemText(key, askRoutingUIExport("isValidRouteSegmentSelection", nullptr), 20555, 25930);
    return 1;
}
