#include "afx/suPtrArray.h"
#include "app/CAmApp.h"
#include "app/uiEnvironment.h"
#include "geom/mgXform.h"
#include "model/mo3DProfileFeature.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routedoc/RTUIRouteFabObserver.h"
#include "routedoc/rtPipeConfigLock.h"
#include "routedoc/uiRouteDocCreator.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeEditScope.h"
#include "routeservices/rtErrorManager.h"
#include "routing/ABaseError.h"
#include "routing/RTMoRouteObserverManager.h"
#include "routing/baseRouteErrorManager.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "sketch/sgSketch.h"
#include "support/routeFixture.h"
#include "ui/asmRouteCompAndSketchUndoObject.h"
#include "ui/auDocument.h"
#include "ui/uiPickFilter.h"
#include "ui/uiRedoList.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelRoute.h"
#include "ui/uoSketch.h"

#include <cstring>
#include <functional>
#include <memory>

using namespace Quellmarin::Routing::Errors;

namespace {
RTMoRouteObserverManager& observers() {
    return *RTMoRouteObserverManager::Instance();
}

bool isRtManager(const baseRouteErrorManager* m) {
    return m && m->IsKindOf(RUNTIME_CLASS(rtErrorManager));
}

// A pick filter that notes what it was asked and picks what it is given.
class notingFilter_c : public uiPickFilter_c {
public:
    CObject* pickAt(uiModelDoc_c* doc, const mgPoint_c& at, const CString& name, int flag) override {
        ++calls;
        askedDoc = doc;
        askedAt = at;
        askedName = name;
        askedFlag = flag;
        return answer;
    }
    CObject* answer = nullptr;
    int calls = 0;
    uiModelDoc_c* askedDoc = nullptr;
    mgPoint_c askedAt;
    CString askedName;
    int askedFlag = -1;
};
}  // namespace

class routeDocTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly();
    }
    uiRouteDocCreator_c creator;
};

// Each of the six ways the host builds a route document: what it holds and
// what it registers, and that deleting it leaves nothing registered.
TEST_F(routeDocTest, SixWaysOfBuildingHoldAndRegisterAndFree) {
    moFabricatedRoute_c* r = route();
    moFlattenedRoute_c flat(r);
    uoSelFabRoute_c sel(r);
    sgLineHandle seg;
    CString name(L"Pipe1");
    moComponent_c* comp = top()->getModel()->getComponents()[0];

    struct case_s {
        const char* way;
        std::function<uiBaseDoc_c*()> make;
        bool holdsRoute;
        bool registers;  // an error manager
        bool parentIsTop;
    };
    const case_s cases[] = {
        {"flattened route", [&] { return creator.newUiRouteFab_c(&flat, comp, 0); }, true, true, true},
        {"route and parent", [&] { return creator.newUiRouteFab_c(r, top()); }, true, false, true},
        {"selection", [&] { return creator.newUiRouteFab_c(&sel, 1); }, true, true, true},
        {"segment", [&] { return creator.newUiRouteFab_c(&seg, nullptr); }, false, false, false},
        {"view and name", [&] { return creator.newUiRouteFab_c(static_cast<uiBaseView_c*>(nullptr), &name); }, false,
         false, false},
        {"no arguments", [&] { return creator.newUiRouteFab_c(); }, false, false, false},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.way);
        r->Register(nullptr);
        std::unique_ptr<uiBaseDoc_c> doc(c.make());
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->IsKindOf(AfxFindRuntimeClass("uiRouteFab_c")));
        ASSERT_TRUE(doc->IsKindOf(AfxFindRuntimeClass("uiRouteBase_c")));
        auto* rd = static_cast<uiRouteFab_c*>(doc.get());
        EXPECT_EQ(rd->getMoFabricatedRoute(), c.holdsRoute ? r : nullptr);
        EXPECT_EQ(rd->getParentDoc(), c.parentIsTop ? top() : nullptr);
        EXPECT_EQ(isRtManager(r->getRouteErrorManager()), c.registers);
        // Every document that holds a route watches it.
        EXPECT_EQ(observers().countFor(r), c.holdsRoute ? 1 : 0);
        doc.reset();
        EXPECT_EQ(observers().countFor(r), 0);
        EXPECT_EQ(observers().count(), 0);
        // The manager belongs to the route and stays with it.
        EXPECT_EQ(isRtManager(r->getRouteErrorManager()), c.registers);
    }
}

TEST_F(routeDocTest, ConstructorArgumentsAreKeptAndFactoriesMakeDistinctDocuments) {
    CString name(L"Pipe1");
    sgLineHandle seg;
    std::unique_ptr<uiBaseDoc_c> s(creator.newUiRouteFab_c(&seg, nullptr));
    EXPECT_EQ(static_cast<uiRouteFab_c*>(s.get())->getConstructionSegment(), &seg);
    std::unique_ptr<uiBaseDoc_c> a(creator.newUiRouteFab_c(nullptr, &name));
    std::unique_ptr<uiBaseDoc_c> b(creator.newUiRouteFab_c(static_cast<uiBaseView_c*>(nullptr), nullptr));
    std::unique_ptr<uiBaseDoc_c> c(creator.newUiRouteFab_c());
    EXPECT_EQ(static_cast<uiRouteFab_c*>(a.get())->getRouteName(), CString(L"Pipe1"));
    EXPECT_EQ(static_cast<uiRouteFab_c*>(b.get())->getRouteName(), CString());
    EXPECT_NE(a.get(), c.get());
    EXPECT_NE(b.get(), c.get());
}

// A document without a route answers every small operation with nothing.
TEST_F(routeDocTest, DocumentWithoutRouteAnswersZero) {
    uiRouteFab_c doc;
    sgPointHandle p(sketch(), point(0, 0, 0));
    suObList pts;
    EXPECT_EQ(doc.getMoFabricatedRoute(), nullptr);
    EXPECT_EQ(doc.getParentDoc(), nullptr);
    EXPECT_EQ(doc.getAllSketchPointsForComp(nullptr, pts), 0);
    EXPECT_EQ(doc.doesEntityHaveFitting(&p), 0);
    EXPECT_EQ(doc.isMismatchedProperty(nullptr), 0);
    EXPECT_EQ(doc.isThisConnectionPointConsumed(nullptr, nullptr), 0);
    EXPECT_EQ(doc.isProfileFeatureOfRoute(sketch()), 0);
    EXPECT_EQ(doc.suppressPropertyDialog(1), nullptr);
    EXPECT_EQ(doc.isRibbonCableRoute(), 0);
    EXPECT_EQ(doc.isDuctingForSketchEntity(nullptr), 0);
    EXPECT_EQ(doc.getRouteTypeForSketchEntity(nullptr), moRoutePiping);
    EXPECT_EQ(doc.getRouteSubTypeForSketchEntity(nullptr), 0);
    doc.setUpdateMode(1);
    doc.setCurrentRoutingPointEnt(&p);
    EXPECT_EQ(route()->getUpdateMode(), 0);
    EXPECT_EQ(route()->getCurrentRoutingPoint(), nullptr);
}

// The small operations reach the route model.
TEST_F(routeDocTest, SmallOperationsForwardToTheRoute) {
    uiRouteFab_c doc(route(), top());
    sgPointHandle p(sketch(), point(1, 0, 0));
    doc.setUpdateMode(1);
    EXPECT_EQ(route()->getUpdateMode(), 1);
    EXPECT_EQ(doc.suppressPropertyDialog(1), route());
    EXPECT_EQ(route()->getSuppressPropertyDialog(), 1);
    doc.setCurrentRoutingPointEnt(&p);
    ASSERT_NE(route()->getCurrentRoutingPoint(), nullptr);
    EXPECT_EQ(route()->getCurrentRoutingPoint()->getIndex(), p.getIndex());
    EXPECT_EQ(doc.isProfileFeatureOfRoute(sketch()), 1);
    EXPECT_EQ(doc.isProfileFeatureOfRoute(top()), 0);
    doc.setIsRouteEditable(routeAssembly(), 0);
    EXPECT_EQ(route()->isEditable(), 0);
    doc.setIsRouteEditable(top()->getModel(), 1);  // no route object there
    EXPECT_EQ(route()->isEditable(), 0);
    // The document's own update mode of the rebuild is another value.
    EXPECT_EQ(doc.getUpdateModeOfRebuild(), 0);
    EXPECT_EQ(doc.useCustomPipeConfig(nullptr, 0), 0);
    EXPECT_EQ(doc.getUpdateModeOfRebuild(), 0);
    route()->setDisplayState(0);
    doc.toggleRouteDisplayMode();
    EXPECT_EQ(route()->getDisplayState(), 2);
    doc.toggleRouteDisplayMode();
    EXPECT_EQ(route()->getDisplayState(), 1);
}

// A sketch being edited is in a profile feature when its sketch is one; the
// base document never says so.
TEST_F(routeDocTest, SketchInAProfileFeature) {
    uiRouteFab_c doc;
    mo3DProfileFeature_c feature;
    sgSketch plain;
    uoSketch inFeature(top(), nullptr, &feature), inPlain(top(), nullptr, &plain);
    EXPECT_EQ(doc.isInProfileFeature(&inFeature), 1);
    EXPECT_EQ(doc.isInProfileFeature(&inPlain), 0);
    EXPECT_EQ(doc.isInProfileFeature(nullptr), 0);
    EXPECT_EQ(doc.uiRouteBase_c::isInProfileFeature(&inFeature), 0);
}

// A pick at a point goes to the parent document's selection, in the space of
// the model edited in place there; what the filter picks comes back, and
// nothing picked leaves the caller's object alone.
TEST_F(routeDocTest, PickAtAPointOfTheParentDocument) {
    moComponent_c* routeComp = top()->getModel()->getComponents()[0];
    routeComp->setTransform(mgXform_c::translation(mgVector_c(1, 2, 3)));
    moComponent_c thing(L"Picked", L"C:\\plant\\picked.qmlprt");
    const struct {
        const char* what;
        bool parent, editInPlace, picks;
        mgPoint_c expectedAt;
    } cases[] = {
        {"route assembly edited in place", true, true, true, {0, 0, 0}},
        {"top assembly edited", true, false, true, {1, 2, 3}},
        {"nothing at the point", true, true, false, {0, 0, 0}},
        {"no parent document", false, true, true, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        top()->setEditTargetModel(c.editInPlace ? routeAssembly() : nullptr);
        uiRouteFab_c doc(route(), c.parent ? top() : nullptr);
        notingFilter_c filter;
        filter.answer = c.picks ? &thing : nullptr;
        CObject* out = reinterpret_cast<CObject*>(0x8);
        doc.iPickAtPoint(top(), mgPoint_c(1, 2, 3), &filter, CString(L"Default"), &out, 1);
        if (!c.parent) {
            EXPECT_EQ(filter.calls, 0);
            EXPECT_EQ(out, reinterpret_cast<CObject*>(0x8));
            continue;
        }
        ASSERT_EQ(filter.calls, 1);
        EXPECT_EQ(filter.askedDoc, top());
        EXPECT_LT(filter.askedAt.distance(c.expectedAt), 1e-12);
        EXPECT_EQ(filter.askedName, CString(L"Default"));
        EXPECT_EQ(filter.askedFlag, 1);
        EXPECT_EQ(out, c.picks ? static_cast<CObject*>(&thing) : reinterpret_cast<CObject*>(0x8));
    }
    EXPECT_TRUE(logged("pick at 0 0 0 picked"));
    EXPECT_TRUE(logged("pick at 1 2 3 picked"));
    EXPECT_TRUE(logged("pick at 0 0 0 nothing"));
}

// The edit scope moves down into a route sub-assembly (the last one, or the
// first whose name starts with the prefix) and up to the assembly above,
// through the chain of what is edited; asked only, it names the component
// and leaves the scope as it is.
TEST_F(routeDocTest, EditScopeMovesDownToARouteAndUpAgain) {
    const std::string route = R"({"type":"assembly","routeAssembly":true,"routeType":2})";
    writeFile(L"C:\\plant\\drain.qmlasm", route);
    writeFile(L"C:\\plant\\steam.qmlasm", route);
    writeAssembly(L"C:\\plant\\sub.qmlasm", {{"Drain1", "drain.qmlasm"}, {"Steam1", "steam.qmlasm"}});
    writeAssembly(L"C:\\plant\\plant.qmlasm", {{"Sub", "sub.qmlasm"}});
    auto* plant = static_cast<uiAssemblyDoc_c*>(open(L"C:\\plant\\plant.qmlasm"));
    ASSERT_EQ(am_GetApp()->activeRecipeDoc(), plant);
    moComponent_c* sub = plant->getModel()->getComponents()[0];
    moModel_c* subModel = sub->getModel(0);
    uiRouteFab_c doc;
    auto asked = [&](int kind, const wchar_t* prefix) {
        std::unique_ptr<moComponent_c> c(doc.switchEditScope(kind, plant, CString(prefix), 1));
        return c ? c->getModel(0) : nullptr;
    };
    auto modelNamed = [&](const wchar_t* name) {
        for (moComponent_c* c : subModel->getComponents())
            if (c->name() == name) return c->getModel(0);
        return static_cast<moModel_c*>(nullptr);
    };

    // From the top: no route sub-assembly right below it.
    EXPECT_EQ(asked(routeEditScopeDown, L""), nullptr);
    plant->setEditTargetModel(subModel);
    EXPECT_EQ(asked(routeEditScopeDown, L""), modelNamed(L"Steam1"));
    EXPECT_EQ(asked(routeEditScopeDown, L"drain"), modelNamed(L"Drain1"));
    EXPECT_EQ(asked(routeEditScopeDown, L"Pipe"), nullptr);
    EXPECT_EQ(asked(routeEditScopeUp, L""), plant->getModel());
    EXPECT_EQ(plant->getEditTargetModel(), subModel);  // asking changes nothing

    EXPECT_EQ(doc.switchEditScope(routeEditScopeDown, plant, CString(L"DRAIN"), 0), nullptr);
    EXPECT_EQ(plant->getEditTargetModel(), modelNamed(L"Drain1"));
    EXPECT_TRUE(logged("edit scope set Drain1"));
    EXPECT_EQ(asked(routeEditScopeUp, L""), subModel);
    doc.switchEditScope(routeEditScopeUp, plant, CString(), 0);
    EXPECT_EQ(plant->getEditTargetModel(), subModel);
    doc.switchEditScope(routeEditScopeUp, plant, CString(), 0);
    EXPECT_EQ(plant->getEditTargetModel(), plant->getModel());
    EXPECT_EQ(plant->hasValidEditTarget(), 0);

    // Nothing for another kind, without a document, or when the document's
    // routing-panel assembly type is already the kind.
    plant->setEditTargetModel(subModel);
    EXPECT_EQ(asked(5, L""), nullptr);
    EXPECT_EQ(doc.switchEditScope(routeEditScopeDown, nullptr, CString(), 1), nullptr);
    plant->setRoutingPanelAssemblyType(routeEditScopeDown);
    EXPECT_EQ(doc.switchEditScope(routeEditScopeDown, plant, CString(), 0), nullptr);
    EXPECT_EQ(plant->getEditTargetModel(), subModel);
}

// The route sub-assembly a prefix names; asked for the model's own
// component, the last one when the prefix names none.
TEST_F(routeDocTest, RouteSubAssemblyByPrefixAndForTheModelItself) {
    const std::string route = R"({"type":"assembly","routeAssembly":true,"routeType":2})";
    writeFile(L"C:\\plant\\drain.qmlasm", route);
    writeFile(L"C:\\plant\\steam.qmlasm", route);
    writeFile(L"C:\\plant\\plate.qmlasm", R"({"type":"assembly"})");
    writeAssembly(L"C:\\plant\\sub.qmlasm",
                  {{"Drain1", "drain.qmlasm"}, {"Steam1", "steam.qmlasm"}, {"Plate", "plate.qmlasm"}});
    auto* sub = open(L"C:\\plant\\sub.qmlasm");
    ASSERT_TRUE(sub);
    moModel_c* m = sub->getModel();
    moComponent_c* self = m->getSelfComponent();
    moComponent_c* drain = m->findComponentByName(CString(L"Drain1"));
    moComponent_c* steam = m->findComponentByName(CString(L"Steam1"));
    const struct {
        const char* what;
        moComponent_c* comp;
        const wchar_t* prefix;
        moComponent_c* found;
    } rows[] = {
        {"no prefix: the last", nullptr, L"", steam},
        {"prefix in another case", nullptr, L"DRAIN", drain},
        {"prefix of no route", nullptr, L"Plate", nullptr},
        {"prefix of none", drain, L"Pipe", nullptr},
        {"the model's own, prefix of none", self, L"Pipe", steam},
        {"the model's own, prefix of one", self, L"drain", drain},
    };
    for (const auto& r : rows)
        EXPECT_EQ(findRouteSubAssemblyRef(m, routeEditScopeDown, r.comp, CString(r.prefix)), r.found) << r.what;
}

// A component filed in the route sub-assembly is left out of the bill of
// materials of the active configuration only; components elsewhere are not
// touched.
TEST_F(routeDocTest, ExcludeFromBillOfMaterialsInTheActiveConfiguration) {
    uiRouteFab_c doc(route(), top());
    auto* elbow = new moComponent_c(CString(L"Elbow1"), CString(L"C:\\plant\\elbow.qmlprt"));
    routeAssembly()->addComponent(elbow);
    doc.setExcludeFromBOM(elbow, 1);  // no configurations yet: nothing to mark
    moConfigurationMgr_c* configs = routeAssembly()->configurationMgr();
    ASSERT_NE(configs, nullptr);
    configs->addConfiguration(CString(L"Default"));
    configs->addConfiguration(CString(L"Long"));
    configs->setCurConfig(CString(L"Long"));
    const int active = configs->getActiveIndex(), other = configs->getConfigFromList(CString(L"Default"));

    doc.setExcludeFromBOM(elbow, 1);
    EXPECT_EQ(configs->isExcludedFromBOM(active, CString(L"ELBOW1")), 1);
    EXPECT_EQ(configs->isExcludedFromBOM(other, CString(L"Elbow1")), 0);
    doc.setExcludeFromBOM(elbow, 0);
    EXPECT_EQ(configs->isExcludedFromBOM(active, CString(L"Elbow1")), 0);

    moComponent_c* routeComp = top()->getModel()->getComponents()[0];
    moConfigurationMgr_c* topConfigs = top()->getModel()->configurationMgr();
    topConfigs->addConfiguration(CString(L"Default"));
    doc.setExcludeFromBOM(routeComp, 1);
    EXPECT_EQ(topConfigs->isExcludedFromBOM(topConfigs->getActiveIndex(), routeComp->name()), 0);
    doc.setExcludeFromBOM(nullptr, 1);
}

// A part asks to be left out of the bill of materials by its "Exclude from
// BOM" property ("Yes", in any letter case); a forced call leaves out any
// component; a null one is refused.
TEST_F(routeDocTest, AutoIgnoreLeavesOutThePartsThatAskForIt) {
    uiRouteFab_c doc(route(), top());
    moConfigurationMgr_c* configs = routeAssembly()->configurationMgr();
    configs->addConfiguration(CString(L"Default"));
    const int active = configs->getActiveIndex();
    EXPECT_EQ(doc.autoIgnoreCompInBOM(nullptr, 1), 0);
    const struct {
        const char* name;
        const wchar_t* value;  // null: the part has no such property
        int force;
        int excluded;
    } cases[] = {
        {"Asks", L"Yes", 0, 1},           {"AsksInCapitals", L"YES", 0, 1}, {"SaysNo", L"No", 0, 0},
        {"HasNoProperty", nullptr, 0, 0}, {"Forced", nullptr, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring name(c.name, c.name + std::strlen(c.name));
        auto* comp = new moComponent_c(CString(name), CString(L"C:\\plant\\" + name + L".qmlprt"));
        auto* part = new moModel_c(moModel_c::kindPart);
        if (c.value) part->setCustomProperty(CString(L"Exclude from BOM"), CString(c.value));
        comp->setModel(part);
        routeAssembly()->addComponent(comp);
        EXPECT_EQ(doc.autoIgnoreCompInBOM(comp, c.force), 1);
        EXPECT_EQ(configs->isExcludedFromBOM(active, comp->name()), c.excluded);
    }
}

// Registering twice for the same route leaves one observer, so a later
// notice cannot reach a document through a forgotten one.
TEST_F(routeDocTest, SettingTheRouteAgainReplacesTheObserver) {
    auto doc = std::make_unique<uiRouteFab_c>(route(), top());
    doc->setMoFabricatedRoute(route());
    RTUIRouteFabObserver* first = doc->getRouteObserver();
    doc->setMoFabricatedRoute(route());
    EXPECT_EQ(observers().countFor(route()), 1);
    EXPECT_NE(doc->getRouteObserver(), nullptr);
    EXPECT_FALSE(observers().isRegistered(first) && first != doc->getRouteObserver());
    doc.reset();
    EXPECT_EQ(observers().count(), 0);
    // The route goes away after its document: nobody is called back.
    routeAssembly()->setRoute(nullptr);
}

TEST_F(routeDocTest, RouteGoingAwayClearsTheDocumentsRoute) {
    auto doc = std::make_unique<uiRouteFab_c>(route(), top());
    doc->setMoFabricatedRoute(route());
    routeAssembly()->setRoute(nullptr);
    EXPECT_EQ(doc->getMoFabricatedRoute(), nullptr);
    EXPECT_EQ(doc->isRibbonCableRoute(), 0);
    doc.reset();
    EXPECT_EQ(observers().count(), 0);
}

// A document that moved on to another route keeps it when the old one goes;
// with null the old observer stays until the document goes, and harms nothing.
TEST_F(routeDocTest, ObserverClearsOnlyTheDepartingRoute) {
    auto other = std::make_unique<moFabricatedRoute_c>(2);
    auto doc = std::make_unique<uiRouteFab_c>(route(), top());
    doc->setMoFabricatedRoute(route());
    doc->setMoFabricatedRoute(other.get());
    EXPECT_EQ(observers().countFor(route()), 0);
    EXPECT_EQ(observers().countFor(other.get()), 1);
    routeAssembly()->setRoute(nullptr);
    EXPECT_EQ(doc->getMoFabricatedRoute(), other.get());

    doc->setMoFabricatedRoute(nullptr);
    EXPECT_EQ(doc->getMoFabricatedRoute(), nullptr);
    other.reset();  // its observer is called and finds the document on no route
    EXPECT_EQ(doc->getMoFabricatedRoute(), nullptr);
    doc.reset();
    EXPECT_EQ(observers().count(), 0);
}

// A document that outlives its route lets go of it, on every road that
// gives it one: the route-and-parent constructor, and every road while route
// errors are switched off. Its end then touches nothing of the freed route.
TEST_F(routeDocTest, DocumentOutlivingItsRouteLetsGoOfIt) {
    moComponent_c* comp = top()->getModel()->getComponents()[0];
    std::unique_ptr<moFlattenedRoute_c> flat;
    struct case_s {
        const char* way;
        int errorsOn;
        std::function<uiRouteFab_c*(moFabricatedRoute_c*)> make;
    };
    const case_s cases[] = {
        {"route and parent", 1, [&](moFabricatedRoute_c* r) { return new uiRouteFab_c(r, top()); }},
        {"route and parent, errors off", 0, [&](moFabricatedRoute_c* r) { return new uiRouteFab_c(r, top()); }},
        {"flattened route, errors off", 0,
         [&](moFabricatedRoute_c* r) {
             flat = std::make_unique<moFlattenedRoute_c>(r);
             return new uiRouteFab_c(flat.get(), comp, 0);
         }},
        {"selection, errors off", 0,
         [&](moFabricatedRoute_c* r) {
             uoSelFabRoute_c sel(r);
             return new uiRouteFab_c(&sel, 0);
         }},
        {"route set later, errors off", 0,
         [&](moFabricatedRoute_c* r) {
             auto* d = new uiRouteFab_c();
             d->setMoFabricatedRoute(r);
             return d;
         }},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.way);
        ABaseError::setEnabled(c.errorsOn);
        auto* r = new moFabricatedRoute_c(moRoutePiping);
        r->setRouteSketch(new sgSketch());
        std::unique_ptr<uiRouteFab_c> doc(c.make(r));
        ASSERT_EQ(doc->getMoFabricatedRoute(), r);
        delete r;
        EXPECT_EQ(doc->getMoFabricatedRoute(), nullptr);
        doc.reset();
        flat.reset();
        EXPECT_EQ(observers().count(), 0);
    }
    ABaseError::setEnabled(1);
}

TEST_F(routeDocTest, ObserversCompareByDocument) {
    uiRouteFab_c a, b;
    RTUIRouteFabObserver a1(&a, route()), a2(&a, nullptr), b1(&b, route());
    struct {
        const Quellmarin::Routing::Observers::RTObserver* other;
        int same;
    } cases[] = {{&a2, 1}, {&a1, 1}, {&b1, 0}, {nullptr, 0}};
    for (auto& c : cases) EXPECT_EQ(a1.isSameDocument(c.other), c.same);
}

// Error manager registration: a given top document keeps a present manager,
// no top document makes a new one each time, the host's plain manager is
// wrapped with its records, and switched-off errors register nothing.
TEST_F(routeDocTest, ErrorManagerRegistration) {
    uiRouteFab_c doc(route(), top());
    doc.setMoFabricatedRoute(route());
    baseRouteErrorManager* first = route()->getRouteErrorManager();
    ASSERT_TRUE(isRtManager(first));
    EXPECT_EQ(static_cast<rtErrorManager*>(first)->topDocument(), top());
    doc.setMoFabricatedRoute(route());
    EXPECT_EQ(route()->getRouteErrorManager(), first);

    first->addError(new ABaseError(12345, CString(L"gap")));
    doc.RegisterRouteErrorManagerAndObserver(route(), nullptr);
    ASSERT_NE(route()->getRouteErrorManager(), first);
    EXPECT_EQ(route()->getRouteErrorManager()->errors().size(), 1u);

    auto* plain = new baseRouteErrorManager(route());
    plain->addError(new ABaseError(1, CString(L"one")));
    route()->Register(plain);
    doc.setMoFabricatedRoute(route());
    ASSERT_TRUE(isRtManager(route()->getRouteErrorManager()));
    EXPECT_EQ(route()->getRouteErrorManager()->errors().size(), 1u);

    ABaseError::setEnabled(0);
    route()->Register(nullptr);
    doc.setMoFabricatedRoute(route());
    EXPECT_EQ(route()->getRouteErrorManager(), nullptr);
    ABaseError::setEnabled(1);
}

TEST_F(routeDocTest, SelectionConstructorShowsTheCallouts) {
    uiRouteFab_c first(route(), top());
    first.setMoFabricatedRoute(route());
    auto* mgr = static_cast<rtErrorManager*>(route()->getRouteErrorManager());
    mgr->addError(new ABaseError(7, CString(L"short")));
    mgr->setCalloutsHidden(1);
    route()->setNeedsExtFileUpdate(1);
    uoSelFabRoute_c sel(route());
    uiRouteFab_c doc(&sel, 0);
    auto* now = static_cast<rtErrorManager*>(route()->getRouteErrorManager());
    EXPECT_EQ(now->areCalloutsHidden(), 0);
    ASSERT_EQ(now->errors().size(), 1u);
    EXPECT_EQ(now->errors()[0]->isCalloutHidden(), 0);
    EXPECT_EQ(route()->errorHandlerUpdates(), 1);
    EXPECT_EQ(route()->wireUpdates(), 1);
}

// Destruction hands the route's user-favours value back to the host and
// clears the route's errors while the route still has its sketch.
TEST_F(routeDocTest, DestructionRestoresUserFavoursAndClearsErrors) {
    auto doc = std::make_unique<uiRouteFab_c>(route(), top());
    doc->setMoFabricatedRoute(route());
    route()->getRouteErrorManager()->addError(new ABaseError(3, CString(L"e")));
    route()->setUserFavors(1);
    uiEnvironment_c::get()->setUserFavorsOn(0);
    doc.reset();
    EXPECT_EQ(uiEnvironment_c::get()->isUserFavorsOn(), 1);
    EXPECT_TRUE(route()->getRouteErrorManager()->errors().empty());
}

// A short-lived document made over the route being edited (outputs, re-use)
// goes without touching the live route's errors.
TEST_F(routeDocTest, ShortLivedSecondDocumentLeavesTheLiveRoutesErrors) {
    uiRouteFab_c live(route(), top());
    live.setMoFabricatedRoute(route());
    top()->setActiveRoute(&live);
    route()->getRouteErrorManager()->addError(new ABaseError(3, CString(L"e")));
    delete creator.newUiRouteFab_c(route(), top());
    EXPECT_EQ(route()->getRouteErrorManager()->errors().size(), 1u);
    top()->setActiveRoute(nullptr);
}

TEST_F(routeDocTest, PipeConfigLockLocksOnlyAPipeOnALine) {
    moFabRoutePipeRef_c onLine(route(), nullptr), noLine(route(), nullptr);
    onLine.setLineHandle(new sgLineHandle(sketch(), line(point(0, 0, 0), point(1, 0, 0))));
    noLine.lockCustomConfig();  // held by somebody else
    {
        rtPipeConfigLock_c a(route(), &onLine), b(route(), &noLine), c(route(), nullptr);
        EXPECT_EQ(onLine.isCustomConfigLocked(), 1);
    }
    EXPECT_EQ(onLine.isCustomConfigLocked(), 0);
    EXPECT_EQ(noLine.isCustomConfigLocked(), 1);
}

TEST_F(routeDocTest, RefreshFirstConnectionPointAnswersItsUpdate) {
    uiRouteFab_c doc(route(), top());
    moConnectionPoint_c first(CString(L"CP1"), mgPoint_c(0, 0, 0), mgUnitVector_c(mgVector_c(1, 0, 0)), 0.05, 2);
    moConnectionPoint_c second(CString(L"CP2"), mgPoint_c(1, 0, 0), mgUnitVector_c(mgVector_c(1, 0, 0)), 0.05, 2);
    suPtrArray none, points;
    points.Add(&first);
    points.Add(&second);
    second.setUpdateAnswer(0);
    EXPECT_EQ(doc.refreshFirstConnectionPoint(nullptr), 0);
    EXPECT_EQ(doc.refreshFirstConnectionPoint(&none), 0);
    EXPECT_EQ(doc.refreshFirstConnectionPoint(&points), 1);
    first.setUpdateAnswer(0);
    EXPECT_EQ(doc.refreshFirstConnectionPoint(&points), 0);
}

// A replaced component's id reaches the flattened copy of a route
// assembly's route, so the flattened drawing keeps what stood for it; a
// model that is no route assembly passes it nowhere.
TEST_F(routeDocTest, ReplacedComponentIdReachesTheFlattenedRoute) {
    uiRouteFab_c doc(route(), top());
    moFlattenedRoute_c flat(route());
    doc.AddReplacedComponentReferenceID(7u, routeAssembly());
    doc.AddReplacedComponentReferenceID(9u, top()->getModel());
    doc.AddReplacedComponentReferenceID(11u, nullptr);
    EXPECT_EQ(flat.getReplacedComponentReferenceIDs(), std::vector<unsigned>{7u});
}

// A plant opened from its file: its route knows the assembly it was made in,
// so the route document made from the selected route drops the persistent
// references automation clients were given for that assembly. A route
// inside a plain sub-assembly of the plant knows it as well.
TEST_F(routeDocTest, AnOpenedPlantsRouteDropsItsAssemblysAutomationReferences) {
    writeFile(L"C:\\plant\\Route1.qmlasm", R"({"type":"assembly","routeAssembly":true,"routeType":2,
        "routeValues":{"stubLength":0.1,"bendRadius":0.0762,"pipeDiameter":0.0603}})");
    writeFile(L"C:\\plant\\cabinet.qmlasm",
              R"({"type":"assembly","components":[{"name":"Route1","file":"Route1.qmlasm"}]})");
    struct {
        const wchar_t* plantFile;
        const char* components;
        std::vector<const wchar_t*> path;  // component names down to the route
    } cases[] = {
        {L"C:\\plant\\direct.qmlasm", R"([{"name":"Route1","file":"Route1.qmlasm"}])", {L"Route1"}},
        {L"C:\\plant\\nested.qmlasm", R"([{"name":"Cabinet","file":"cabinet.qmlasm"}])", {L"Cabinet", L"Route1"}},
    };
    for (const auto& c : cases) {
        writeFile(c.plantFile, std::string(R"({"type":"assembly","components":)") + c.components + "}");
        auto* plant = static_cast<uiAssemblyDoc_c*>(am_GetApp()->openDocument(CString(c.plantFile)));
        ASSERT_TRUE(plant);
        moModel_c* m = plant->getModel();
        for (const wchar_t* name : c.path) {
            moComponent_c* found = nullptr;
            for (moComponent_c* comp : m->getComponents())
                if (comp->name() == CString(name)) found = comp;
            ASSERT_TRUE(found);
            m = found->getModel(0);
        }
        moFabricatedRoute_c* opened = routeOfModel(m);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->getModelContext(), plant) << toUtf8(c.plantFile);
        auDocument_c* automation = auDocument_c::of(plant);
        automation->addPersistRef(CString(L"Line1"));
        uoSelFabRoute_c sel(opened);
        uiRouteFab_c doc(&sel, 0);
        EXPECT_EQ(automation->persistRefCount(), 0) << toUtf8(c.plantFile);
    }
}

// Building from a selection drops the persistent references automation
// clients were given for the document the route was made in; a route with
// no such document drops none.
TEST_F(routeDocTest, SelectionConstructorDropsTheAutomationReferences) {
    auDocument_c* automation = auDocument_c::of(top());
    automation->addPersistRef(CString(L"Line1"));
    automation->addPersistRef(CString(L"Point2"));
    uoSelFabRoute_c sel(route());
    // The fixture's plant is opened from its file, which gives its route
    // the plant as the document it was made in: a route without one here.
    route()->setModelContext(nullptr);
    { uiRouteFab_c unbound(&sel, 0); }
    EXPECT_EQ(automation->persistRefCount(), 2);

    route()->setModelContext(top());
    uiRouteFab_c doc(&sel, 0);
    EXPECT_EQ(automation->persistRefCount(), 0);
    EXPECT_TRUE(logged("automation references deleted 2"));
}

namespace {
class routeStartUndoTest : public routeFixture {};
}  // namespace

// A route started in a route sub-assembly that already held components:
// its undo takes the route out, its redo puts the same route back with its
// sketch, and the route can be taken out and put back again.
TEST_F(routeStartUndoTest, AnUndoneStartInAFilledAssemblyIsMadeAgainByRedo) {
    openRouteAssembly();
    line(point(0, 0, 0), point(0, 0, 1));
    moFabricatedRoute_c* started = route();
    const int lines = sketch()->slotCount(sgEntHandle::typeLine);
    top()->getUndoStack()->push(new asmRouteCompAndSketchUndoObject(top(), started, CString(L"Start and Sketch"),
                                                                    CString(L"Route1"), nullptr, nullptr));
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(top()->getUndoStack()->pop(), 1);
        EXPECT_EQ(routeAssembly()->getRoute(), nullptr);
        EXPECT_EQ(top()->getRedoList()->size(), 1);
        ASSERT_EQ(top()->getRedoList()->pop(), 1);
        EXPECT_EQ(routeAssembly()->getRoute(), started);
        EXPECT_EQ(sketch()->slotCount(sgEntHandle::typeLine), lines);
        EXPECT_EQ(top()->getUndoStack()->size(), 1);
    }
    EXPECT_EQ(logCount("route removed Route1"), 2);
    EXPECT_EQ(logCount("route restored Route1"), 2);
}
