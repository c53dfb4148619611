// Route properties of fittings' connection points and branch points: taken
// from the routing library when it decides them, else asked on the
// route-properties page.
#include "afx/CStringArray.h"
#include "afx/suObList.h"
#include "app/AppPauseRecorder.h"
#include "app/CAmApp.h"
#include "app/appOpenRefusal.h"
#include "app/hostRouting.h"
#include "app/uiEnvironment.h"
#include "app/utRecorder.h"
#include "editing/rtuRouteCpointsCmd.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "pagedata/dveRoutingPropClosure.h"
#include "rebuild/rebuildFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/uiFabRoutePropertyHelper.h"
#include "routeservices/uiFabRoutePropertyHelperDispatcher.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moDuctingRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRoutingCompLoad.h"
#include "routing/moRoutingResourceTranslator.h"
#include "routing/moSimpleRoute.h"
#include "routing/pipeLineData.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/dlgLoader.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDocTemplate.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"
#include "win/messageQueue.h"
#include "win/moduleLoader.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

class routePropertyHelperTest : public rebuildFixture {
protected:
    void SetUp() override {
        rebuildFixture::SetUp();
        uiEnvironment_c::get()->setRouteLibPath(L"C:\\library");
        m_pages = LoadLibraryExW(L"qmlroutingdve");
        ASSERT_NE(m_pages, nullptr);
        a = point(0, 0, 0);
        b = point(1, 0, 0);
        run = line(a, b);
    }
    void TearDown() override {
        pageRegistry_c::get().clearAnswers();
        // The page library stays loaded: its own pages come back.
        if (auto main = reinterpret_cast<dllMainFn_t>(m_pages ? GetProcAddress(m_pages, "DllMain") : nullptr)) {
            main(m_pages, DLL_PROCESS_DETACH, nullptr);
            main(m_pages, DLL_PROCESS_ATTACH, nullptr);
        }
        messageQueue_c::get().clear();
        rebuildFixture::TearDown();
    }
    moBaseRouteProperty_c* routeDefault() { return route()->getPropertySketchMap()->getDefaultProperty(); }
    // A fitting at point a whose part has `points` piping connection points,
    // then the ones of the other kinds (route type, sub-type).
    moFabRouteInLineFittingRef_c* fitting(int points, const std::vector<std::pair<int, int>>& others = {}) {
        moFabRouteInLineFittingRef_c* f = inLineFitting(a, L"C:\\library\\piping\\flanges\\tee.qmlprt");
        std::vector<std::pair<int, int>> kinds(points, {moRoutePiping, 0});
        kinds.insert(kinds.end(), others.begin(), others.end());
        for (size_t i = 0; i < kinds.size(); ++i)
            f->getComponent()->getModel(0)->addConnectionPoint(
                new moConnectionPoint_c(CString(L"CPoint" + std::to_wstring(i + 1)), mgPoint_c(0, 0, 0),
                                        mgUnitVector_c(1, 0, 0), kOD, kinds[i].first, kinds[i].second));
        return f;
    }
    moBaseRouteProperty_c* propertyOf(moFabRouteInLineFittingRef_c* f, int i) {
        return f->getConnectionPointProperty(f->getConnectionPoints()[i]);
    }
    void setProps(moFabRouteInLineFittingRef_c* f, int* changed = nullptr) {
        uiFabRoutePropertyHelper_c helper(route(), top());
        helper.setPropsForConnPoints(f, 1, changed);
    }
    int pagesOpened() { return logCount("page opened 14520"); }
    int a = 0, b = 0, run = 0;
    HMODULE m_pages = nullptr;
};

// What the library decides is set without the page; the rest is asked.
TEST_F(routePropertyHelperTest, ConnectionPointsTakeTheLibraryPipeOrAskForIt) {
    struct {
        const wchar_t* wanted;
        double od;
        const wchar_t* elbows;
        int pages;
        const wchar_t* identifier;
        const wchar_t* config = L"";
    } cases[] = {
        {L"2in Sch40", kOD, L"piping\\elbows", 0, L"2in Sch40"},  // exact
        {L"Sch80", kOD, L"piping\\elbows", 0, L"2in Sch80"},      // held in the identifier
        {L"", kOD, L"piping\\elbows", 2, L""},                    // nothing wanted: asked
        {L"3in Sch40", kOD, L"piping\\elbows", 2, L"3in Sch40"},  // not of this size
        {L"2in Sch40", 0.0889, L"piping\\elbows", 2, L"2in Sch40"},
        // The pipe is found but no elbow of its size: asked.
        {L"2in Sch40", kOD, L"piping\\couplings", 2, L"2in Sch40"},
        // The wanted configuration name alone finds it; with both and no
        // exact match of both, the first configuration considered stays.
        {L"", kOD, L"piping\\elbows", 0, L"2in Sch80", L"Sch 80"},
        {L"2in", kOD, L"piping\\elbows", 0, L"2in Sch40", L"NPS 2 Sch 80"},
    };
    for (const auto& c : cases) {
        log().clear();
        routeDefault()->setComponentId(c.wanted);
        routeDefault()->setConfigurationName(c.config);
        routeDefault()->setValue(moBaseRouteProperty_c::valDiameter, c.od);
        routeDefault()->setElbowFolder(c.elbows);
        moFabRouteInLineFittingRef_c* f = fitting(2);
        int changed = 0;
        setProps(f, &changed);
        EXPECT_EQ(pagesOpened(), c.pages) << toUtf8(c.wanted);
        EXPECT_EQ(propertyOf(f, 0)->componentId(), CString(c.identifier));
        // Either way (the play-back page answers OK) nothing is left pending.
        EXPECT_EQ(propertyOf(f, 1)->isPending(), 0);
        EXPECT_EQ(f->needsPropertyPass(), 0);
        EXPECT_EQ(changed, 1);
    }
}

// With a nominal size the pipe is chosen by it; an identifier typed over
// the property's is the one wanted; the chosen pipe's sizes are written and
// a new pipe takes the long-radius bend of its size.
TEST_F(routePropertyHelperTest, TheLibraryPipeIsFoundByNominalSizeAndTypedIdentifier) {
    constexpr double kInch = 0.0254;
    struct {
        const char* what;
        const wchar_t* id;
        double nominal;
        const wchar_t* overrideText;
        int overrideOn;
        const wchar_t* chosen;  // empty: asked on the page
        double od, inner, bend;
    } const cases[] = {
        {"by nominal size", L"Sch80", 2 * kInch, L"", 0, L"2in Sch80", 0.0603, 0.04922, 1.5 * 2 * kInch},
        {"the same pipe keeps its bend", L"2in Sch40", 2 * kInch, L"", 0, L"2in Sch40", 0.0603, 0.05248, 0.5},
        {"typed identifier", L"2in Sch40", 3 * kInch, L"3in Sch40", 1, L"3in Sch40", 0.0889, 0.07792, 1.5 * 3 * kInch},
        {"typed but switched off", L"2in Sch40", 2 * kInch, L"3in Sch40", 0, L"2in Sch40", 0.0603, 0.05248, 0.5},
        {"switched on but empty", L"2in Sch80", 2 * kInch, L"", 1, L"2in Sch80", 0.0603, 0.04922, 0.5},
        {"no pipe of that size", L"2in Sch40", 5 * kInch, L"", 0, L"", 0, 0, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log().clear();
        moBaseRouteProperty_c* d = routeDefault();
        d->setComponentId(c.id);
        d->setConfigurationName(L"");
        d->setNominalSize(c.nominal);
        d->setOverride(c.overrideText, c.overrideOn);
        d->setValue(moBaseRouteProperty_c::valDiameter, 0.2);  // not the pipe's: the nominal size decides
        d->setValue(moBaseRouteProperty_c::valBendRadius, 0.5);
        moFabRouteInLineFittingRef_c* f = fitting(1);
        // The main part alone: nothing asked of the bend part.
        propertyOf(f, 0)->setElbowFolder(L"");
        uiFabRoutePropertyHelper_c helper(route(), top());
        const int resolved = helper.iDontDoDialog(propertyOf(f, 0), f->getConnectionPoints()[0]);
        moBaseRouteProperty_c* p = propertyOf(f, 0);
        EXPECT_EQ(resolved, *c.chosen ? 1 : 0);
        if (!*c.chosen) {
            EXPECT_EQ(p->componentId(), CString(c.id));
            EXPECT_EQ(p->isPending(), 1);
            continue;
        }
        EXPECT_EQ(p->componentId(), CString(c.chosen));
        EXPECT_NEAR(p->diameter(), c.od, 1e-12);
        EXPECT_NEAR(p->innerDiameter(), c.inner, 1e-12);
        EXPECT_NEAR(p->bendRadius(), c.bend, 1e-12);
        EXPECT_NEAR(p->nominalSize(), c.nominal, 1e-12);
    }
}

// A size other than the route's, while sizes are being chosen, takes any
// pipe of the new size even when the wanted identifier is of the old one.
TEST_F(routePropertyHelperTest, AChangedSizeTakesAnyPipeOfTheNewSize) {
    struct {
        const char* what;
        int guidelines;
        double nominal;
        const wchar_t* chosen;
    } const cases[] = {
        {"size changed with guidelines", 1, 3 * 0.0254, L"3in Sch40"},
        {"no guidelines and no size page", 0, 3 * 0.0254, L""},
        {"same size as the route", 1, 2 * 0.0254, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        routeDefault()->setComponentId(L"2in Sch80");
        routeDefault()->setNominalSize(2 * 0.0254);
        top()->setGuidelineData(c.guidelines);
        moFabRouteInLineFittingRef_c* f = fitting(1);
        moBaseRouteProperty_c* p = propertyOf(f, 0);
        p->setElbowFolder(L"");
        p->setNominalSize(c.nominal);
        p->setComponentId(L"4in");  // no pipe of either size holds it
        uiFabRoutePropertyHelper_c helper(route(), top());
        EXPECT_EQ(helper.iDontDoDialog(p, f->getConnectionPoints()[0]), *c.chosen ? 1 : 0);
        EXPECT_EQ(p->componentId(), CString(*c.chosen ? c.chosen : L"4in"));
    }
}

// A duct's part is matched by its section: every match is written, the
// last one stays, and the page is still asked.
TEST_F(routePropertyHelperTest, DuctSectionsAreMatchedByWidthAndHeight) {
    writeFile(L"C:\\library\\duct.qmlprt", R"({"type":"part","configurations":[
        {"name":"A","customProperties":{"Pipe Identifier":"D300x200","Width":"0.3","Height":"0.2"}},
        {"name":"B","customProperties":{"Pipe Identifier":"D300x200 lined","Width":"0.3","Height":"0.2"}},
        {"name":"C","customProperties":{"Pipe Identifier":"D400x200","Width":"0.4","Height":"0.2"}},
        {"name":"D","customProperties":{"Width":"0.5","Height":"0.2"}},
        {"name":"E","customProperties":{"Pipe Identifier":"R100","Nominal Size":"4","Outside Diameter":"0.12","Inside Diameter":"0.11",
         "Width":"0.9","Height":"0.9"}},
        {"name":"F","customProperties":{"Pipe Identifier":"W600","Width":"0.6"}}]})");
    struct {
        const char* what;
        int routeKind, propertyKind;
        double width, height;
        const wchar_t* chosen;  // empty: nothing written
        double od;
    } const cases[] = {
        {"the last of two matches stays", 1, 0, 0.3, 0.2, L"B", 0.2},
        {"the property's kind without the route's", 0, 3, 0.4, 0.2, L"C", 0.2},
        {"no identifier: no match", 2, 0, 0.5, 0.2, L"", 0.2},
        {"a height it lacks is not compared", 1, 0, 0.6, 0.25, L"F", 0.2},
        {"kind 4 as a pipe of its size", 4, 0, 0, 0, L"E", 0.12},
        {"other kinds match nothing", 5, 0, 0.3, 0.2, L"", 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        route()->setDuctingValue(c.routeKind);
        moFabRouteInLineFittingRef_c* f = fitting(1);
        moBaseRouteProperty_c* p = propertyOf(f, 0);
        p->setPartFileName(L"duct.qmlprt");
        p->setDuctingKind(c.propertyKind);
        p->setSection(c.width, c.height);
        p->setNominalSize(4 * 0.0254);
        p->setComponentId(L"R");
        p->setConfigurationName(L"");
        p->setValue(moBaseRouteProperty_c::valDiameter, 0.2);
        uiFabRoutePropertyHelper_c helper(route(), top());
        EXPECT_EQ(helper.iDontDoDialog(p, f->getConnectionPoints()[0]), 0);
        EXPECT_EQ(p->configurationName(), CString(c.chosen));
        EXPECT_NEAR(p->diameter(), c.od, 1e-12) << "only kind 4 writes diameters";
    }
}

TEST(routeDimensionReader, ReadsLibraryDimensionsByNumberAndKind) {
    using dims = moRoutingResourceTranslator_c;
    const std::map<std::wstring, std::wstring> props = {{L"Nominal Size", L"NPS 2"},
                                                        {L"outside diameter", L"0.0603"},
                                                        {L"Inside Diameter", L"thin"},
                                                        {L"Width", L"0.3"},
                                                        {L"Height", L"NPS"}};
    struct {
        int dimension, kind, ok;
        double value;
    } const cases[] = {
        {4, dims::kindNominalSize, 1, 2 * 0.0254},  // the number of the designation, in metres
        {2, dims::kindLength, 1, 0.0603},           // names in any case
        {1, dims::kindLength, 0, 0},                // not a number
        {10, dims::kindBendRadius, 0, 0},           // not there
        {35, dims::kindSection, 1, 0.3},
        {36, dims::kindNominalSize, 0, 0},  // a designation without a number
        {99, dims::kindLength, 0, 0},       // no such dimension
    };
    for (const auto& c : cases) {
        double v = -1;
        EXPECT_EQ(dims::getValueOfDimension(props, c.dimension, c.kind, &v), c.ok) << c.dimension;
        if (c.ok) { EXPECT_NEAR(v, c.value, 1e-12) << c.dimension; }
    }
}

// The page the connection points wait on, with what it read of the call.
TEST_F(routePropertyHelperTest, ThePageIsWaitedOnAndEscapeLeavesThePropertyPending) {
    routeDefault()->setComponentId(L"");
    moFabRouteInLineFittingRef_c* f = fitting(2);
    pageRegistry_c::get().queueAnswer(14520, pageAnswer_s::ok);
    pageRegistry_c::get().queueAnswer(14520, pageAnswer_s::escape);
    int changed = 0;
    setProps(f, &changed);
    EXPECT_TRUE(logged("page 14520 property of Route properties of the component on Fitting-" + std::to_string(a) +
                       " route type 2 caller 0 result wanted 1"))
        << log().text();
    EXPECT_EQ(logCount("page closed 14520 ok"), 1);
    EXPECT_EQ(logCount("page closed 14520 cancel"), 1);
    EXPECT_EQ(propertyOf(f, 0)->isPending(), 0);
    EXPECT_EQ(propertyOf(f, 1)->isPending(), 1);
    EXPECT_EQ(f->needsPropertyPass(), 1);
    EXPECT_EQ(changed, 0);
    // The fitting is listed again and asked for what is left.
    EXPECT_EQ(route()->getPropertySketchMap()->getFittingsWhichNeedUIupdate().size(), 1u);
    uiFabRoutePropertyHelper_c helper(route(), top());
    helper.updateFittingsWhichNeedUIUpdate(0, 0);
    EXPECT_EQ(pagesOpened(), 3);
    EXPECT_EQ(f->needsPropertyPass(), 0);
}

// Closing the window while the page is up cancels the rest of the call:
// the other connection points open no page, one that needs none (an
// electrical point of plain sub-type) is still set, and the close goes on.
TEST_F(routePropertyHelperTest, AWindowCloseDuringThePageAsksNoMore) {
    routeDefault()->setComponentId(L"");
    moFabRouteInLineFittingRef_c* f = fitting(2, {{moRouteElectrical, 0}});
    pageRegistry_c::get().queueAnswer(14520, pageAnswer_s::closeBox);
    setProps(f);
    EXPECT_EQ(pagesOpened(), 1);
    EXPECT_EQ(logCount("page escaped 14520"), 1);
    EXPECT_EQ(propertyOf(f, 0)->isPending(), 1);
    EXPECT_EQ(propertyOf(f, 1)->isPending(), 1);
    EXPECT_EQ(propertyOf(f, 2)->isPending(), 0);
    MSG m{};
    ASSERT_TRUE(messageQueue_c::get().peek(&m));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_SYSCOMMAND));
}

// A second assembly, "yard", whose route Line_1 holds tees of two piping
// points that the library decides nothing for (each asks the page), and
// whose close comes, once, when a page waits for the person.
struct yard_s {
    uiAssemblyDoc_c* doc = nullptr;
    moRouteAssembly_c* lineAsm = nullptr;
    moFabricatedRoute_c* line = nullptr;
    std::vector<moFabRouteInLineFittingRef_c*> tees;
    std::shared_ptr<bool> closed = std::make_shared<bool>(false);
};

class closingYardTest : public routePropertyHelperTest {
protected:
    void TearDown() override {
        messageQueue_c::get().setIdleSupplier(nullptr);
        routePropertyHelperTest::TearDown();
    }
    // A tee component of the yard's route assembly at x, not yet a fitting.
    moComponent_c* teeComponent(yard_s& y, int t) {
        const std::wstring file = L"C:\\library\\piping\\flanges\\tee.qmlprt";
        auto* comp = new moComponent_c(CString(L"Tee-" + std::to_wstring(t)), CString(file));
        auto* part = new moModel_c(moModel_c::kindPart);
        part->setPathName(CString(file));
        for (int i = 0; i < 2; ++i)
            part->addConnectionPoint(new moConnectionPoint_c(CString(L"CPoint" + std::to_wstring(i + 1)),
                                                             mgPoint_c(t, 0, 0), mgUnitVector_c(1, 0, 0), kOD,
                                                             moRoutePiping, 0));
        comp->setModel(part);
        y.lineAsm->addComponent(comp);
        return comp;
    }
    // With routeOnItsOwn the route assembly is the document opened.
    yard_s openYard(int fittings, bool routeOnItsOwn = false) {
        yard_s y;
        writeRouteAssembly(L"C:\\yard\\routes\\Line_1.qmlasm", moRoutePiping);
        writeAssembly(L"C:\\yard\\yard.qmlasm", {{"Line_1-yard", "routes\\Line_1.qmlasm"}});
        y.doc = static_cast<uiAssemblyDoc_c*>(
            open(routeOnItsOwn ? L"C:\\yard\\routes\\Line_1.qmlasm" : L"C:\\yard\\yard.qmlasm"));
        if (!y.doc) return y;
        y.lineAsm = static_cast<moRouteAssembly_c*>(routeOnItsOwn ? y.doc->getModel()
                                                                  : y.doc->getModel()->getComponents()[0]->getModel(1));
        y.line = y.lineAsm->getRoute();
        sgSketch* sk = y.line->getRouteSketch();
        y.line->getPropertySketchMap()->getDefaultProperty()->setComponentId(L"");
        for (int t = 0; t < fittings; ++t) {
            const int at = sk->addNewPoint(mgPoint_c(t, 0, 0));
            auto* f = new moFabRouteInLineFittingRef_c(y.line, teeComponent(y, t));
            f->setHandle(new sgPointHandle(sk, at));
            f->setCompPointHandle(new sgPointHandle(sk, at));
            y.line->addFitting(f);
            y.tees.push_back(f);
        }
        pageRegistry_c::get().queueAnswer(14520, pageAnswer_s::stay);
        uiAssemblyDoc_c* doc = y.doc;
        std::shared_ptr<bool> closed = y.closed;
        messageQueue_c::get().setIdleSupplier([doc, closed] {
            if (*closed) return false;
            *closed = true;
            am_GetApp()->closeDocument(doc);
            return true;
        });
        return y;
    }
    // After the close: only the one page was asked, nothing runs, and the
    // plant stays open with its route.
    void expectTheRestUntouched(const yard_s& y) {
        messageQueue_c::get().setIdleSupplier(nullptr);
        pageRegistry_c::get().clearAnswers();
        ASSERT_TRUE(*y.closed) << log().text();
        const std::string text = log().text();
        const size_t at = text.find("document closed ");
        ASSERT_NE(at, std::string::npos) << text;
        const std::string after = text.substr(at);
        EXPECT_EQ(pagesOpened(), 1) << after;
        EXPECT_EQ(after.find("message box"), std::string::npos) << after;
        EXPECT_EQ(after.find("command started"), std::string::npos) << after;
        EXPECT_EQ(uiFabRoutePropertyHelper_c::iInstanceCount, 0u);
        EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
        const auto& docs = am_GetApp()->documents();
        EXPECT_NE(std::find(docs.begin(), docs.end(), top()), docs.end());
        EXPECT_EQ(top()->getModel()->getComponents()[0]->getModel(0), routeAssembly());
    }
};

// A message of the page's loop may close the assembly the route lives in:
// the route, its fittings and its property map go with it, so nothing of
// them is read afterwards (no further page is asked, for the fitting's
// other point or for the next waiting fitting) and the rest of the host
// goes on.
TEST_F(closingYardTest, ClosingTheAssemblyWhileThePageWaitsAsksNoMore) {
    const struct {
        const char* name;
        int fittings;
        bool throughTheList;
    } cases[] = {{"one fitting asked directly", 1, false}, {"two fittings waiting", 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log().clear();
        yard_s y = openYard(c.fittings);
        ASSERT_NE(y.doc, nullptr);
        if (c.throughTheList) { ASSERT_EQ(y.line->getPropertySketchMap()->getFittingsWhichNeedUIupdate().size(), 2u); }
        int changed = 0;
        {
            uiFabRoutePropertyHelper_c helper(y.line, y.doc);
            if (c.throughTheList) helper.updateFittingsWhichNeedUIUpdate(1, 0);
            else helper.setPropsForConnPoints(y.tees[0], 1, &changed);
        }
        expectTheRestUntouched(y);
        EXPECT_EQ(changed, 0);
    }
}

// The route document's steps that ask for fitting properties and then go
// on with the route stop when the wait closed the assembly: they read
// nothing more of it and report no success.
TEST_F(closingYardTest, RouteStepsAfterThePropertiesStopWhenTheWaitClosedTheAssembly) {
    const struct {
        const char* name;
        // The step on the yard's route document; its answer (1 when it
        // answers nothing).
        std::function<int(uiRouteFab_c*, yard_s&)> step;
        int answer;
        bool routeOnItsOwn = false;
    } cases[] = {
        {"wire routing with its property refresh",
         [](uiRouteFab_c* rd, yard_s&) { return rd->updateWireRouting(0, 1, 0); }, 0},
        {"segment data read from the store",
         [](uiRouteFab_c* rd, yard_s&) {
             rd->updateSegmentDataFromStore();
             return 1;
         },
         1},
        {"finishing the route changes",
         [](uiRouteFab_c* rd, yard_s&) {
             rd->onFinishRouteChanges();
             return 1;
         },
         1},
        {"preparing the route sketch's edit",
         [](uiRouteFab_c* rd, yard_s& y) {
             rd->iPrepareForEditSketch(y.line->getRouteSketch(), y.doc->getModel()->getComponents()[0]);
             return 1;
         },
         1},
        {"a fitting added at a connection point",
         [this](uiRouteFab_c* rd, yard_s& y) {
             moComponent_c* comp = teeComponent(y, 5);
             return rd->addInLineFittingAtCPoint(comp, comp->getModel(0)->getConnectionPoints()[0], 0, 0, 1);
         },
         0},
        {"a P&ID component placed on the route",
         [this](uiRouteFab_c* rd, yard_s& y) {
             y.doc->setEditTarget(y.doc->getModel()->getComponents()[0]);
             CStringArray ports;
             ports.Add(L"CPoint1");
             ports.Add(L"CPoint2");
             return rd->addPnIDCompToRoute(teeComponent(y, 5), ports);
         },
         0},
        {"elbows brought up to date",
         [](uiRouteFab_c* rd, yard_s& y) {
             moPipeSketchMap_c pipes(y.line);
             int changed = 0;
             return rd->updateAndCreateNewElbows(&pipes, &changed);
         },
         0},
        {"the properties of a line marked as a mismatch",
         [](uiRouteFab_c* rd, yard_s& y) {
             sgSketch* sk = y.line->getRouteSketch();
             const int l = sk->addLine(sk->addNewPoint(mgPoint_c(0, 0, 1)), sk->addNewPoint(mgPoint_c(1, 0, 1)));
             const sgEntHandle ent(sk, l, sgEntHandle::typeLine);
             y.line->getPropertySketchMap()->markMisMatch(ent);
             return rd->getRouteProperty(&ent);
         },
         0},
        {"the connection-point command's add pass",
         [this](uiRouteFab_c*, yard_s& y) {
             // The yard edits its route; the tee is placed in it.
             y.doc->setEditTarget(y.doc->getModel()->getComponents()[0]);
             moComponent_c* comp = teeComponent(y, 5);
             std::unique_ptr<moChainComponent_c> placed(moChainComponent_c::chainOf(comp));
             auto* cmd = new rtuRouteCpointsCmd_c(y.doc, comp, y.line, 1);
             if (!cmd->run()) return -1;
             cmd->addConnectionPtsTobeUsedInRoute(comp->getModel(0)->getConnectionPoints()[0], placed.get());
             return cmd->done();
         },
         0},
        // The callers of those steps stop in turn.
        {"a rebuild whose elbow step asks",
         [](uiRouteFab_c* rd, yard_s& y) {
             // A line from the tee keeps it on the route through the
             // in-line step.
             sgSketch* sk = y.line->getRouteSketch();
             int at = -1;
             sk->pointExists(mgPoint_c(0, 0, 0), &at, 1e-9);
             sk->addLine(at, sk->addNewPoint(mgPoint_c(1, 0, 0)));
             return rd->updateFabRoute();
         },
         0},
        {"the route's sketch edited",
         [](uiRouteFab_c*, yard_s& y) {
             std::string why;
             return hostRouting_c::editRouteSketch(y.doc, L"Line_1-yard", &why);
         },
         0},
        {"the route edited in its own document",
         [](uiRouteFab_c*, yard_s& y) {
             std::string why;
             return hostRouting_c::editRoute(y.doc, L".", &why);
         },
         0, true},
        {"the picked route edited",
         [](uiRouteFab_c*, yard_s& y) {
             std::string why;
             return hostRouting_c::editRoute(y.doc, L"Line_1-yard", &why, true);
         },
         0},
        {"a penetration at a point of the sketch in edit",
         [](uiRouteFab_c* rd, yard_s& y) {
             sgSketch* sk = y.line->getRouteSketch();
             int at = -1;
             sk->pointExists(mgPoint_c(0, 0, 0), &at, 1e-9);
             sk->addLine(at, sk->addNewPoint(mgPoint_c(0, 1, 0)));
             y.doc->setSketchInProgress(new uoSketch(y.doc, nullptr, sk));
             sgEntHandle point(sk, at, sgEntHandle::typePoint);
             return rd->penetratePipe(&point, 1);
         },
         1},
        {"a dropped component's connection points, all of them",
         [this](uiRouteFab_c* rd, yard_s& y) {
             y.doc->setEditTarget(y.doc->getModel()->getComponents()[0]);
             return rd->addCompCPointsToRoute(teeComponent(y, 5), 0, 0, 1);
         },
         0},
        {"a component's connection points by its drop mode",
         [this](uiRouteFab_c* rd, yard_s& y) {
             y.doc->setEditTarget(y.doc->getModel()->getComponents()[0]);
             return rd->addAllCompCPointsToRoute(teeComponent(y, 5), 0);
         },
         0},
        {"the connection points of every component of the route assembly",
         [this](uiRouteFab_c* rd, yard_s& y) {
             y.doc->setEditTarget(y.doc->getModel()->getComponents()[0]);
             teeComponent(y, 5);
             return rd->addAllCPointsToRoute();
         },
         0},
        {"the P&ID links of the route's line",
         [this](uiRouteFab_c* rd, yard_s& y) {
             y.doc->setEditTarget(y.doc->getModel()->getComponents()[0]);
             moComponent_c* tee = teeComponent(y, 5);
             pipeLineData_c line;
             line.inlineLines.push_back({tee->name(), L"CPoint1", tee->name(), L"CPoint2"});
             y.line->setPnIDPipeLine(line);
             suObList comps;
             comps.AddTail(tee);
             std::vector<std::pair<sgPointHandle*, sgPointHandle*>*> links;
             rd->generatePnIDPipeLinks(&links, &comps);
             return static_cast<int>(links.size());
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log().clear();
        yard_s y = openYard(1, c.routeOnItsOwn);
        ASSERT_NE(y.doc, nullptr);
        // The yard is the top document, editing its route: its route
        // controller holds the route document, which goes with the yard.
        uiAssemblyDoc_c::getOrSetTop(nullptr, y.doc, 0);
        uiRouteAppCtrl_c* ctrl = y.doc->getActiveRouteApp();
        ASSERT_NE(ctrl, nullptr);
        auto* rd = new uiRouteFab_c(y.line, y.doc);
        rd->setMoFabricatedRoute(y.line);
        ctrl->setActiveRoute(rd, 1);
        const int answer = c.step(rd, y);
        uiAssemblyDoc_c::getOrSetTop(nullptr, top(), 0);
        expectTheRestUntouched(y);
        EXPECT_EQ(answer, c.answer);
    }
}

// Only the outermost helper sets connection points, also after a helper
// ended by an exception.
TEST_F(routePropertyHelperTest, NestedHelpersLeaveConnectionPointsToTheOuterOne) {
    routeDefault()->setComponentId(L"2in Sch40");
    moFabRouteInLineFittingRef_c* f = fitting(2);
    {
        uiFabRoutePropertyHelper_c outer(route(), top());
        setProps(f);
        EXPECT_EQ(f->needsPropertyPass(), 1);
        EXPECT_EQ(pagesOpened(), 0);
        EXPECT_EQ(route()->getCurrentFitting(), nullptr);
    }
    try {
        uiFabRoutePropertyHelper_c failing(route(), top());
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(uiFabRoutePropertyHelper_c::iInstanceCount, 0u);
    setProps(f);
    EXPECT_EQ(f->needsPropertyPass(), 0);
    EXPECT_EQ(pagesOpened(), 0);
    // The one that sets the points tells the route whose points they are.
    EXPECT_EQ(route()->getCurrentFitting(), f);
}

// Branch points are always asked, even when the library could decide; a
// property the user makes the default becomes the route's default.
TEST_F(routePropertyHelperTest, BranchPointsAreAskedAndMayGiveTheDefault) {
    routeDefault()->setComponentId(L"2in Sch40");
    moFabRouteInLineFittingRef_c* f = fitting(3);
    pageRegistry_c::get().registerBehaviour(14520, [](uiDvePage_c& page) {
        auto* c = static_cast<dveRoutingPropClosure_c*>(page.getClosure());
        c->m_editedProperty->setComponentId(L"2in Sch80");
        c->m_editedProperty->setNewDefault(1);
        c->m_editedProperty->setPending(0);
        page.close(PAGE_IDOK);
    });
    uiFabRoutePropertyHelper_c helper(route(), top());
    helper.updatePropertiesAtBranchPoints(1);
    EXPECT_EQ(pagesOpened(), 1);
    EXPECT_EQ(propertyOf(f, 2)->isPending(), 0);
    EXPECT_EQ(propertyOf(f, 0)->isPending(), 1);  // not a branch point
    EXPECT_EQ(routeDefault()->componentId(), CString(L"2in Sch80"));
    EXPECT_EQ(propertyOf(f, 2)->isNewDefault(), 0);
}

// The route-properties page of an entity: a new bend radius on a piping
// property is carried to the arcs of its segment drawn with the old one.
TEST_F(routePropertyHelperTest, ANewBendRadiusReachesTheSegmentsArcs) {
    int c = point(2, 0, 0), d = point(3, 0, 0);
    int arcIndex = arc(b, c, mgPoint_c(1.5, 0.5, 0)), other = line(c, d);
    moBaseRouteProperty_c* lp = lineProperty(run, 7, kOD, kBend);
    auto* ap = new moBaseRouteProperty_c(*lp);
    route()->getPropertySketchMap()->setProperty(sgEntHandle::typeArc, arcIndex, ap);
    lineProperty(other, 8, kOD, kBend);
    for (moBaseRouteProperty_c* p : {lp, ap}) p->setRouteType(moRoutePiping);
    pageRegistry_c::get().registerBehaviour(14520, [](uiDvePage_c& page) {
        static_cast<dveRoutingPropClosure_c*>(page.getClosure())
            ->m_editedProperty->setValue(moBaseRouteProperty_c::valBendRadius, 0.1);
        page.close(PAGE_IDOK);
    });
    sgEntHandle ent(sketch(), run, sgEntHandle::typeLine);
    uiFabRoutePropertyHelperDispatcher_c show(route(), top(), &ent, nullptr, 5);
    sgEntHandle arcEnt(sketch(), arcIndex, sgEntHandle::typeArc);
    EXPECT_DOUBLE_EQ(route()->getPropertySketchMap()->getProperty(&arcEnt)->bendRadius(), 0.1);
    EXPECT_DOUBLE_EQ(route()->getPropertySketchMap()->getProperty(&ent)->bendRadius(), 0.1);
    sgEntHandle otherEnt(sketch(), other, sgEntHandle::typeLine);
    EXPECT_DOUBLE_EQ(route()->getPropertySketchMap()->getProperty(&otherEnt)->bendRadius(), kBend);
}

// Outside play-back the entities of the edited property's segment are
// selected while its page is up: as sketch segments in the route sketch's
// edit, else picked from outside the sketch. The selection only shows what
// the page asks about, so the macro recorder does not take it; a
// selection of the user's is taken.
TEST_F(routePropertyHelperTest, TheSegmentIsSelectedWhileItsPageIsUp) {
    int c = point(2, 0, 0);
    int next = line(b, c);
    lineProperty(run, 3, kOD, kBend);
    lineProperty(next, 3, kOD, kBend);
    uiSelectionMan_c* sel = top()->getSelectionMan();
    const struct {
        const char* what;
        bool inEdit;
        int segments, external;
    } cases[] = {{"in the sketch's edit", true, 2, 0}, {"outside it", false, 0, 2}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        sel->clear(1, 1, 1, 0, 0, 1);
        top()->setSketchInProgress(t.inEdit ? new uoSketch(top(), nullptr, sketch()) : nullptr);
        const long recorded = utRecorder_c::recordedSelections();
        am_GetApp()->setPlayBack(false);
        sgEntHandle ent(sketch(), run, sgEntHandle::typeLine);
        { uiFabRoutePropertyHelperDispatcher_c show(route(), top(), &ent, nullptr, 0); }
        am_GetApp()->setPlayBack(true);
        EXPECT_EQ(sel->countOfType(uoSelType_sketchSegment), t.segments);
        EXPECT_EQ(sel->countOfType(uoSelType_extSketchSegment), t.external);
        EXPECT_EQ(AppPauseRecorder_c::isPaused(), 0);
        EXPECT_EQ(utRecorder_c::recordedSelections(), recorded) << log().text();
        sel->submit(new uoSelSketchSegment_c(ent), 1, 0);
        EXPECT_EQ(utRecorder_c::recordedSelections(), recorded + 1);
    }
    // Construction geometry shows only in the sketch's edit: it is not
    // picked from outside.
    sgEntHandle construction(sketch(), run, sgEntHandle::typeLine);
    construction.makeConstructGeom(1);
    uiFabRoutePropertyHelper_c helper(route(), top());
    EXPECT_EQ(helper.createSelectedEntity(&construction), nullptr);
    sgEntHandle point(sketch(), a, sgEntHandle::typePoint);
    EXPECT_EQ(helper.createSelectedEntity(&point), nullptr);
}

// While a connection point's page is up the fitting is selected, marked as
// the fitting, even when no segment of the sketch meets the point; in
// play-back nothing is selected.
TEST_F(routePropertyHelperTest, TheFittingIsSelectedBesideItsConnectionPointsPage) {
    routeDefault()->setComponentId(L"");
    top()->setSketchInProgress(new uoSketch(top(), nullptr, sketch()));
    for (bool playBack : {false, true}) {
        SCOPED_TRACE(playBack ? "play-back" : "interactive");
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        moFabRouteInLineFittingRef_c* f = fitting(2);
        pageRegistry_c::get().queueAnswer(14520, pageAnswer_s::ok);
        pageRegistry_c::get().queueAnswer(14520, pageAnswer_s::ok);
        am_GetApp()->setPlayBack(playBack);
        log().clear();
        setProps(f);
        am_GetApp()->setPlayBack(true);
        EXPECT_EQ(pagesOpened(), 2);
        std::vector<uoSelectedObj_c*> comps = top()->getSelectionMan()->getSelectedObjects(uoSelType_component);
        if (playBack) {
            EXPECT_TRUE(comps.empty());
            continue;
        }
        ASSERT_EQ(comps.size(), 1u);
        EXPECT_EQ(comps.front()->getEditComponent(), f->getComponent());
        EXPECT_EQ(comps.front()->getMark(), 8);
    }
}

// A simple route shows the property of the entity's segment, or its default.
TEST_F(routePropertyHelperTest, ASimpleRouteGetsItsOwnPage) {
    moSimpleRoute_c simple;
    int c = point(2, 0, 0);
    int next = line(b, c);
    auto* p = new moBaseRouteProperty_c;
    p->setRouteType(moRouteElectrical);
    simple.getGraph()->addSegment(
        p, {sgEntHandle(sketch(), run, sgEntHandle::typeLine), sgEntHandle(sketch(), next, sgEntHandle::typeLine)});
    sgEntHandle ent(sketch(), next, sgEntHandle::typeLine), loose(sketch(), a, sgEntHandle::typePoint);
    const std::string in = " in " + toUtf8(top()->GetPathName().str());
    { uiFabRoutePropertyHelperDispatcher_c show(&simple, top(), &ent, nullptr, 0); }
    EXPECT_TRUE(logged("page 54808 property of a segment of 2 entities route type 6" + in)) << log().text();
    // Neither a segment nor a default: nothing opens.
    { uiFabRoutePropertyHelperDispatcher_c show(&simple, top(), &loose, nullptr, 0); }
    { uiFabRoutePropertyHelperDispatcher_c show(&simple, top(), nullptr, nullptr, 0); }
    EXPECT_EQ(logCount("page opened 54808"), 1);
    simple.setDefaultProperty(new moBaseRouteProperty_c);
    { uiFabRoutePropertyHelperDispatcher_c show(&simple, top(), nullptr, nullptr, 0); }
    EXPECT_TRUE(logged("page 54808 property of the default route type -1" + in));
}

// An entity marked as a mismatch first lets the fittings that wait for the
// user have their turn, then the route sketch gets the host's follow-up;
// bringing the map up to date on the way does not lose the mark.
TEST_F(routePropertyHelperTest, AMismatchFirstServesTheWaitingFittings) {
    routeDefault()->setComponentId(L"2in Sch40");
    lineProperty(run, 1, kOD, kBend);
    sgEntHandle ent(sketch(), run, sgEntHandle::typeLine);
    moFabRouteInLineFittingRef_c* f = fitting(2);
    route()->getPropertySketchMap()->markMisMatch(ent);
    uiFabRoutePropertyHelperDispatcher_c show(route(), top(), &ent, nullptr, 0);
    EXPECT_EQ(f->needsPropertyPass(), 0);
    EXPECT_EQ(sketch()->getMisMatchFollowUpCount(), 1);
    EXPECT_EQ(route()->getPropertySketchMap()->isEntAMisMatch(&ent), 1);
    EXPECT_EQ(pagesOpened(), 1);
    EXPECT_TRUE(
        logged("page 14520 property of Line" + std::to_string(run + 1) + " route type -1 caller 0 result wanted 0"))
        << log().text();
}

}  // namespace

namespace {
// The rebuild and the end of a route edit serve the fittings that wait.
TEST_F(routePropertyHelperTest, TheRebuildAndTheEditFinishServeWaitingFittings) {
    routeDefault()->setComponentId(L"");
    moFabRouteInLineFittingRef_c* f = fitting(2);
    pageRegistry_c::get().queueAnswer(14520, pageAnswer_s::escape);
    pageRegistry_c::get().queueAnswer(14520, pageAnswer_s::escape);
    rebuild();
    EXPECT_EQ(pagesOpened(), 2);
    EXPECT_EQ(f->needsPropertyPass(), 1);
    // The user is asked again when the edit ends (play-back answers OK).
    doc()->onFinishRouteChanges();
    EXPECT_EQ(pagesOpened(), 4);
    EXPECT_EQ(f->needsPropertyPass(), 0);
}
}  // namespace

namespace {
// A point without a property: which message tells why no page opens.
TEST_F(routePropertyHelperTest, APointWithoutAPropertyIsRefusedWithItsReason) {
    sgEntHandle atFitting(sketch(), a, sgEntHandle::typePoint), bare(sketch(), b, sgEntHandle::typePoint);
    routeDefault()->setComponentId(L"2in Sch40");
    fitting(2);
    struct {
        const sgEntHandle* ent;
        bool misMatch;
        const char* message;
    } cases[] = {
        {&bare, false, "message box 12832"},       // nothing at the point
        {&atFitting, false, "message box 12835"},  // a fitting, no property
        {&atFitting, true, "message box 12834"},   // and marked as a mismatch
    };
    for (const auto& c : cases) {
        log().clear();
        if (c.misMatch) route()->getPropertySketchMap()->markMisMatch(*c.ent);
        uiFabRoutePropertyHelperDispatcher_c show(route(), top(), c.ent, nullptr, 0);
        EXPECT_EQ(logCount(c.message), 1) << c.message;
        EXPECT_EQ(pagesOpened(), 0) << c.message;
    }
}
}  // namespace

namespace {
// The library parts are opened through the host without being shown, once
// per file; the pipe and the elbow that fits it give the property its
// configurations, bend radius and part models.
TEST_F(routePropertyHelperTest, TheLibraryPipeAndItsElbowAreOpenedSilentlyAndChosen) {
    routeDefault()->setComponentId(L"2in Sch80");
    routeDefault()->setValue(moBaseRouteProperty_c::valBendRadius, 0.5);
    moFabRouteInLineFittingRef_c* f = fitting(2);
    uiModelDoc_c* active = am_GetApp()->activeRecipeDoc();
    log().clear();
    uiFabRoutePropertyHelper_c helper(route(), top());
    for (int i = 0; i < 2; ++i) {
        moBaseRouteProperty_c* p = propertyOf(f, i);
        ASSERT_EQ(helper.iDontDoDialog(p, f->getConnectionPoints()[i]), 1);
        EXPECT_EQ(p->configurationName(), CString(L"NPS 2 Sch 80"));
        EXPECT_EQ(p->bendConfiguration(), CString(L"Sch 80"));
        EXPECT_NEAR(p->bendRadius(), kBend, 1e-12) << "the elbow's radius";
        EXPECT_NE(p->routingCompPath().Find(L"pipe ASME B36.10M"), -1);
        EXPECT_NE(p->bendPartModelPath().Find(L"90 degree long radius elbow NPS 2 BW"), -1);
    }
    EXPECT_EQ(logCount("document opened"), 2) << log().text();
    EXPECT_EQ(am_GetApp()->activeRecipeDoc(), active);
    uiModelDoc_c* pipe = am_GetApp()->findDocument(L"C:\\library\\piping\\pipes\\pipe ASME B36.10M.qmlprt");
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->getSaveOption(), 1);
    EXPECT_EQ(am_GetApp()->partDocTemplate()->getSwitch(0), 1);
    EXPECT_EQ(am_GetApp()->partDocTemplate()->getSwitch(1), 0);
}

// A library pipe the host holds unloaded opens on the second try, for
// which the property's routing component is made loadable; the host's
// state of the component is given back after, whatever the try gave. A
// component of another file leaves the pipe unloaded: the second try fails
// too and the pipe is left to the page.
TEST_F(routePropertyHelperTest, AnUnloadedLibraryPipeOpensOnceItsRoutingComponentMayLoad) {
    struct {
        const char* name;
        bool componentIsThePipe;
        int answer;
    } cases[] = {{"the pipe's component held unloaded", true, 1}, {"another part's component", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        routeDefault()->setComponentId(L"2in Sch80");
        moFabRouteInLineFittingRef_c* f = fitting(1);
        moBaseRouteProperty_c* p = propertyOf(f, 0);
        uiFabRoutePropertyHelper_c helper(route(), top());
        ASSERT_EQ(helper.iDontDoDialog(p, f->getConnectionPoints()[0]), 1);
        const CString pipePath = p->routingCompPath();
        uiModelDoc_c* pipe = am_GetApp()->findDocument(pipePath);
        ASSERT_NE(pipe, nullptr);
        // The host keeps the pipe's file out of memory.
        am_GetApp()->closeDocument(pipe);
        am_SetPartLoadable(pipePath, 0);
        if (!c.componentIsThePipe) {
            std::unique_ptr<moModel_c> other(new moModel_c);
            other->setPathName(L"C:\\library\\piping\\flanges\\tee.qmlprt");
            p->setRoutingComp(other.get());
            moSetRoutingCompLoadable(p, 0);
        }
        p->setComponentId(L"2in Sch40");
        log().clear();
        EXPECT_EQ(helper.iDontDoDialog(p, f->getConnectionPoints()[0]), c.answer);
        EXPECT_EQ(logCount("file open refused, not loadable"), c.componentIsThePipe ? 1 : 2) << log().text();
        pipe = am_GetApp()->findDocument(pipePath);
        EXPECT_EQ(pipe != nullptr, c.componentIsThePipe);
        if (c.componentIsThePipe) {
            EXPECT_EQ(pipe->getSaveOption(), 1);
            EXPECT_EQ(p->configurationName(), CString(L"NPS 2 Sch 40"));
            EXPECT_EQ(moIsRoutingCompLoadable(p), 0) << "the host's state is given back";
        } else {
            EXPECT_EQ(moIsRoutingCompLoadable(p), 0) << "the host's state is given back";
            moSetRoutingCompLoadable(p, 1);
        }
        EXPECT_EQ(am_IsPartLoadable(pipePath), 0);
        EXPECT_EQ(am_GetApp()->partDocTemplate()->getSwitch(0), 1);
        EXPECT_EQ(am_GetApp()->partDocTemplate()->getSwitch(1), 0);
        am_SetPartLoadable(pipePath, 1);
    }
}

// What the silent resolution does depends on the connection point's route
// type: tubing needs its tube alone; piping and conduit need the bend part
// too and stay pending without it; user-defined routes, ducting and cable
// trays answer by the bend part but are never left pending; other
// electrical kinds have nothing to resolve; any other type is left to the
// page.
TEST_F(routePropertyHelperTest, WhatIsResolvedSilentlyFollowsTheRouteType) {
    struct {
        const char* what;
        int type, sub;
        bool resolvesMain;
        int answerWithBend, answerWithoutBend;
        int pendingWithoutBend;
    } const rows[] = {
        {"tubing", moRouteTubing, 0, true, 1, 1, 0},
        {"piping", moRoutePiping, 0, true, 1, 0, 1},
        {"conduit", moRouteElectrical, moRouteSubTypeConduit, true, 1, 0, 1},
        {"user-defined", moRouteUserDefined, 0, true, 1, 0, 0},
        {"ducting", moRouteElectrical, moRouteSubTypeDucting, true, 1, 0, 0},
        {"cable tray", moRouteElectrical, moRouteSubTypeCableTray, true, 1, 0, 0},
        {"another electrical kind", moRouteElectrical, 0, false, 1, 1, 0},
        {"another route type", 3, 0, false, 0, 0, 1},
    };
    for (const auto& r : rows) {
        for (bool bendFound : {true, false}) {
            SCOPED_TRACE(std::string(r.what) + (bendFound ? ", bend found" : ", no bend of the size"));
            routeDefault()->setComponentId(L"Sch80");
            routeDefault()->setConfigurationName(L"");
            routeDefault()->setValue(moBaseRouteProperty_c::valDiameter, kOD);
            routeDefault()->setElbowFolder(bendFound ? L"piping\\elbows" : L"piping\\couplings");
            moFabRouteInLineFittingRef_c* f = fitting(1);
            moConnectionPoint_c* cp = f->getConnectionPoints()[0];
            cp->setRouteType(r.type);
            cp->setRouteSubType(r.sub);
            moBaseRouteProperty_c* p = propertyOf(f, 0);
            p->setPending(1);
            uiFabRoutePropertyHelper_c helper(route(), top());
            const int answer = helper.iDontDoDialog(p, cp);
            EXPECT_EQ(answer, bendFound ? r.answerWithBend : r.answerWithoutBend);
            EXPECT_EQ(p->isPending(), bendFound ? 1 - r.answerWithBend : r.pendingWithoutBend);
            EXPECT_EQ(p->componentId(), CString(r.resolvesMain ? L"2in Sch80" : L"Sch80"));
        }
    }
}

// The bend part's configurations are matched by the value of the
// configurable parameter at its first connection point.
TEST_F(routePropertyHelperTest, TheBendConfigurationIsMatchedByTheConnectionPointsParameter) {
    writeFile(L"C:\\library\\bends.qmlprt", R"({"type":"part","customProperties":{"Bend Radius":"0.2"},
        "connectionPoints":[{"name":"CPoint1","position":[0,0,0],"direction":[1,0,0],"diameter":0.0603,
                             "parameter":"Sched"}],
        "configurations":[
          {"name":"no value","customProperties":{"Bend Radius":"0.9"}},
          {"name":"Sch 40 bends","parameters":{"Sched@CPoint1":"Schedule 40"}},
          {"name":"2in sch40","parameters":{"sched@cpoint1":"Schedule 40"},"customProperties":{"Bend Radius":"0.3"}},
          {"name":"XS","parameters":{"Sched@CPoint1":"XS-2in"},"customProperties":{"Bend Radius":"0.4"}}]})");
    writeFile(L"C:\\library\\bends without points.qmlprt", R"({"type":"part","customProperties":{"Bend Radius":"0.2"},
        "configurations":[{"name":"XS","parameters":{"@CPoint1":"XS"}}]})");
    struct {
        const char* what;
        const wchar_t* file;
        const wchar_t* bendText;
        int answer;
        const wchar_t* chosen;
        double radius;
    } const cases[] = {
        {"the value holds the text", L"bends.qmlprt", L"XS", 1, L"XS", 0.4},
        {"a schedule candidate named as the pipe", L"bends.qmlprt", L"", 1, L"2in sch40", 0.3},
        {"nothing fits", L"bends.qmlprt", L"Sched 80", 0, L"Sched 80", 0.5},
        {"a part without connection points", L"bends without points.qmlprt", L"XS", 0, L"XS", 0.5},
        {"no such part", L"none.qmlprt", L"XS", 0, L"XS", 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        routeDefault()->setComponentId(L"2in Sch40");
        moFabRouteInLineFittingRef_c* f = fitting(1);
        moBaseRouteProperty_c* p = propertyOf(f, 0);
        p->setBendPartFileName(c.file);
        p->setBendConfiguration(c.bendText);
        p->setValue(moBaseRouteProperty_c::valBendRadius, 0.5);
        uiFabRoutePropertyHelper_c helper(route(), top());
        EXPECT_EQ(helper.iDontDoDialog(p, f->getConnectionPoints()[0]), c.answer);
        EXPECT_EQ(p->bendConfiguration(), CString(c.chosen));
        EXPECT_NEAR(p->bendRadius(), c.radius, 1e-12);
        EXPECT_EQ(p->isPending(), c.answer ? 0 : 1);
    }
}

// The chosen pipe's coverings are laid one over the other, and a second
// part joined to it takes the configuration of the pipe's nominal size.
TEST_F(routePropertyHelperTest, CoveringsAndTheSecondPartFollowTheChosenPipe) {
    writeFile(L"C:\\library\\gaskets.qmlprt", R"({"type":"part",
        "connectionPoints":[{"name":"CPoint1","position":[0,0,0],"direction":[0,0,-1],"diameter":0.06},
                            {"name":"CPoint2","position":[0,0,0.003],"direction":[0,0,1],"diameter":0.06}],
        "configurations":[{"name":"NPS 3","parameters":{"Nominal Size@CPoint1":"0.0762"}},
                          {"name":"NPS 2","parameters":{"Nominal Size@CPoint1":"0.0508"}},
                          {"name":"NPS 2 spare","parameters":{"Nominal Size@CPoint1":"0.0508"}}]})");
    routeDefault()->setComponentId(L"2in Sch40");
    routeDefault()->setElbowFolder(L"");
    for (int uses : {1, 0}) {
        SCOPED_TRACE(uses);
        moFabRouteInLineFittingRef_c* f = fitting(1);
        moBaseRouteProperty_c* p = propertyOf(f, 0);
        moCoveringData_s insulation, wrap;
        insulation.thickness = 0.01;
        wrap.thickness = 0.005;
        p->addCovering(insulation);
        p->addCovering(wrap);
        p->setSecondPartFileName(L"GASKETS.qmlprt");
        p->setUsesSecondPart(uses);
        uiFabRoutePropertyHelper_c helper(route(), top());
        ASSERT_EQ(helper.iDontDoDialog(p, f->getConnectionPoints()[0]), 1);
        EXPECT_EQ(p->secondPartConfiguration(), CString(uses ? L"NPS 2" : L""));
        ASSERT_EQ(p->getCoverings().size(), 2u);
        EXPECT_NEAR(p->getCoverings()[0].innerDiameter, kOD, 1e-12);
        EXPECT_NEAR(p->getCoverings()[0].outerDiameter, kOD + 0.02, 1e-12);
        EXPECT_NEAR(p->getCoverings()[1].innerDiameter, kOD + 0.02, 1e-12);
        EXPECT_NEAR(p->getCoverings()[1].outerDiameter, kOD + 0.03, 1e-12);
    }
}

// A duct property of its own kind keeps the section chosen and its
// tolerance; the page is still asked.
TEST_F(routePropertyHelperTest, ADuctPropertyKeepsTheSectionChosen) {
    writeFile(L"C:\\library\\duct.qmlprt", R"({"type":"part","configurations":[
        {"name":"A","customProperties":{"Pipe Identifier":"D300x200","Width":"0.3","Height":"0.2"}}]})");
    route()->setDuctingValue(1);
    moFabRouteInLineFittingRef_c* f = fitting(1);
    moDuctingRouteProperty_c duct;
    duct.setPartFileName(L"duct.qmlprt");
    duct.setSection(0.3, 0.2);
    uiFabRoutePropertyHelper_c helper(route(), top());
    EXPECT_EQ(helper.iDontDoDialog(&duct, f->getConnectionPoints()[0]), 0);
    EXPECT_EQ(duct.componentId(), CString(L"D300x200"));
    EXPECT_DOUBLE_EQ(duct.getSectionWidth(), 0.3);
    EXPECT_DOUBLE_EQ(duct.getSectionHeight(), 0.2);
    EXPECT_DOUBLE_EQ(duct.getSectionTolerance(), 0.001);
}

// A library part that does not open fails the silent resolution without a
// message, tried twice, and the page is asked instead.
TEST_F(routePropertyHelperTest, ALibraryPartThatDoesNotOpenAsksThePageSilently) {
    writeFile(L"C:\\library\\broken.qmlprt", "{");
    routeDefault()->setComponentId(L"2in Sch40");
    routeDefault()->setPartFileName(L"broken.qmlprt");
    moFabRouteInLineFittingRef_c* f = fitting(1);
    log().clear();
    setProps(f);
    EXPECT_EQ(logCount("document not opened"), 2);
    EXPECT_EQ(logCount("message box"), 0) << log().text();
    EXPECT_EQ(pagesOpened(), 1);
    EXPECT_EQ(am_GetApp()->partDocTemplate()->getSwitch(0), 1);
    EXPECT_EQ(am_GetApp()->partDocTemplate()->getSwitch(1), 0);
}
}  // namespace

namespace {
// Without an entity the page shows the first default property the map has.
TEST_F(routePropertyHelperTest, WithoutAnEntityTheFirstDefaultThereIsShown) {
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    auto* tubing = new moBaseRouteProperty_c;
    tubing->setRouteType(moRouteTubing);
    map->setDefaultProperty(2, tubing);
    map->setDefaultProperty(nullptr);
    { uiFabRoutePropertyHelperDispatcher_c show(route(), top(), nullptr, nullptr, 0); }
    EXPECT_TRUE(logged("page 14520 property of Default route properties route type 1 caller 0 result wanted 0"))
        << log().text();
    map->setDefaultProperty(2, nullptr);
    log().clear();
    { uiFabRoutePropertyHelperDispatcher_c show(route(), top(), nullptr, nullptr, 0); }
    EXPECT_EQ(pagesOpened(), 0);
    EXPECT_EQ(logCount("message box 12832"), 1);
}
}  // namespace
