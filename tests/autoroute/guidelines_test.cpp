// Guidelines: drawing (length filter, joined ends, colours, inner points),
// bundle merges and joins, and the modes of converting them to route.
#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "app/hostRouting.h"
#include "app/messageBox.h"
#include "arCommandFixture.h"
#include "autoroute/rtuiFromToGuidelines.h"
#include "autoroute/rtuiPnIDGuidelines.h"
#include "autoroute/rtuiRouteCompRatsData.h"
#include "log/hostLog.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "routing/StdCableData.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/pipeLineData.h"
#include "sketch/gcCurve.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSplineHandle.h"
#include "support/routeInvariants.h"
#include "ui/CMainFrame.h"
#include "ui/skUndoObject.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"
#include "ui/uiRefNameData.h"
#include "ui/uiRouteAppCtrl.h"
#include "win/messageQueue.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <type_traits>
#include <utility>

static_assert(std::has_virtual_destructor_v<rtuiRouteCompRats_c>, "two kinds are deleted through the base");

namespace {
class guidelinesTest : public arCommandFixture {
protected:
    void open(int type) {
        openForEdit(type);
        rats.reset(rtuiRouteCompRats_c::getRouteCompRats(top(), doc.get(), nullptr, &options));
    }
    // A stub: a route line from inside a component to a free route end at
    // `at`, leaving along dir; the end's index.
    int stub(const mgPoint_c& at, const mgVector_c& dir, double diameter = -1.0) {
        port_s p = port(at - dir * 0.05, at);
        if (diameter >= 0.0)
            lineProperty(p.line, static_cast<unsigned>(p.line) + 1, diameter, 0.05)
                ->setText(moBaseRouteProperty_c::txtRouteString, L"stub");
        stubLine[p.end] = p.line;
        return p.end;
    }
    void draw(const std::vector<std::pair<int, int>>& ids) {
        std::vector<rtuiRouteCompRats_c::pair_t*> pairs;
        for (auto [a, b] : ids)
            pairs.push_back(new rtuiRouteCompRats_c::pair_t(new sgPointHandle(pt(a)), new sgPointHandle(pt(b))));
        rats->drawGuidelines(pairs);
    }
    std::vector<sgSplineHandle> guidelines() const {
        std::vector<sgSplineHandle> out;
        for (sgSplineHandle h = sketch()->splineBegin(); h != sketch()->splineEnd(); sketch()->nextHandle(h))
            if (h.isTempRatsEnt()) out.push_back(h);
        return out;
    }
    std::vector<sgSplineHandle> routeSplines() const {
        std::vector<sgSplineHandle> out;
        for (sgSplineHandle h = sketch()->splineBegin(); h != sketch()->splineEnd(); sketch()->nextHandle(h))
            if (!h.isTempRatsEnt() && !h.isConstructionGeom()) out.push_back(h);
        return out;
    }
    // Every spline meets the line at each end tangentially.
    void expectTangentToLines(const std::vector<sgSplineHandle>& splines) {
        for (const sgSplineHandle& s : splines)
            for (int end : {0, 1}) {
                sgPointHandle p = end ? s.getEndPointHandle() : s.getStartPointHandle();
                suDynamicArray<sgEntHandle> lines;
                p.getEntitiesUsingPoint(sgEntHandle::typeLine, 0, nullptr, &lines);
                if (!lines.count()) continue;
                sgLineHandle l(lines[0]);
                const mgVector_c along = l.getLineEndPoint() - l.getLineStartPoint();
                EXPECT_TRUE(s.getEndTangent(end).isParallelTo(along))
                    << "spline " << s.getIndex() << " end " << end << " at point " << p.getIndex();
            }
    }
    void listOf(const std::vector<sgSplineHandle>& splines, suObList& list) {
        for (const sgSplineHandle& s : splines) list.AddTail(new sgSplineHandle(s));
    }

    // A fresh fixture for the next case of a table.
    void startAfresh() {
        messageBoxResponder_c::get().clear();
        cmd.reset();
        rats.reset();
        doc.reset();
        TearDown();
        SetUp();
    }

    rtuiRouteCompRatsData_c options;
    std::unique_ptr<rtuiRouteCompRats_c> rats;
    std::map<int, int> stubLine;
};

TEST_F(guidelinesTest, KindFollowsRouteType) {
    for (int type : {moRoutePiping, moRouteTubing, moRouteElectrical}) {
        SCOPED_TRACE(type);
        rats.reset();
        open(type);
        const bool pnid = type != moRouteElectrical;
        EXPECT_EQ(rats->shouldReshowGuidelines(), pnid ? 1 : 0);
        EXPECT_EQ(dynamic_cast<rtuiPnIDGuidelines_c*>(rats.get()) != nullptr, pnid);
        startAfresh();
    }
}

// Lengths 10, 8, 5, 1.5 at 0.8 / 0.15 of the longest: 10 and 1.5 are drawn.
TEST_F(guidelinesTest, LengthFilterKeepsLongestAndShortest) {
    open(moRoutePiping);
    options.filterByLength = 1;
    std::vector<std::pair<int, int>> ids;
    double y = 0;
    for (double length : {10.0, 8.0, 5.0, 1.5}) {
        ids.emplace_back(stub({0, y, 0}, {1, 0, 0}), stub({length, y, 0}, {-1, 0, 0}));
        y += 1;
    }
    draw(ids);
    std::vector<double> drawn;
    for (auto& g : guidelines())
        drawn.push_back(g.getStartPointHandle().getPoint().distance(g.getEndPointHandle().getPoint()));
    EXPECT_EQ(drawn, (std::vector<double>{10.0, 1.5}));
    for (auto& g : guidelines()) {
        EXPECT_TRUE(g.isConstructionGeom());
        EXPECT_EQ(g.getColor(), 24);
    }
    // One pair alone is drawn, filter or not.
    rats->deleteGuidelines();
    EXPECT_TRUE(guidelines().empty());
    draw({ids[2]});
    EXPECT_EQ(guidelines().size(), 1u);
}

TEST_F(guidelinesTest, JoinedEndsAndInnerPoints) {
    open(moRoutePiping);
    struct {
        const char* name;
        double gap;       // to-point along +x from the from-point
        bool joinLine;    // a route line joins the two points
        bool secondAtTo;  // another line meets the to-point
        size_t drawn;
        int messages;
    } cases[] = {
        {"plain", 1.0, false, false, 1, 0},
        {"joined, seen through a second entity", 1.0, true, true, 0, 0},
        {"joined by the only line: same segment at both ends", 1.0, true, false, 0, 1},
        {"inner points cross at 0.005, not at 0.001", 0.008, false, false, 1, 0},
        {"inner points cross even at 0.001", 0.001, false, false, 0, 0},
    };
    double y = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hostLog_c::get().clear();
        rats->deleteGuidelines();
        y += 1;
        const int from = stub({0, y, 0}, {1, 0, 0});
        int to = -1;
        if (c.joinLine) {
            to = point(c.gap, y + 0.5, 0);
            line(from, to);
            if (c.secondAtTo) line(to, point(c.gap, y + 0.9, 0));
        } else {
            // The to-stub arrives along +x, so its route runs on along +x.
            to = stub({c.gap, y, 0}, {-1, 0, 0});
        }
        draw({{from, to}});
        EXPECT_EQ(guidelines().size(), c.drawn);
        EXPECT_EQ(logCount("message box"), c.messages);
        if (c.messages) { EXPECT_EQ(logCount("message box 17571 style 0x30"), 1); }
        if (c.drawn) {
            sgSplineHandle g = guidelines().front();
            EXPECT_TRUE(g.getEndTangent(0).isSameDirection({1, 0, 0}));
            EXPECT_TRUE(g.getEndTangent(1).isSameDirection({1, 0, 0}));
            EXPECT_EQ(g.getPoints().size(), 2u) << "the inner points go";
        }
    }
}

TEST_F(guidelinesTest, ColoursTellOddEnds) {
    struct {
        const char* name;
        int type;
        double d1, d2;
        bool splice;
        int colour;
    } cases[] = {
        {"piping, one radius unknown", moRoutePiping, 0.0, 0.1, false, 24},
        {"piping, radii differ", moRoutePiping, 0.05, 0.1, false, 32},
        {"piping, radii equal", moRoutePiping, 0.1, 0.1, false, 24},
        {"electrical, splice at the end", moRouteElectrical, 0.0, 0.0, true, 32},
        {"electrical, no splice", moRouteElectrical, 0.002, 0.004, false, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.type);
        top()->getActiveRouteApp()->setActiveRoute(doc.get(), 0);
        const int a = stub({0, 0, 0}, {1, 0, 0}, c.d1), b = stub({1, 0, 0}, {-1, 0, 0}, c.d2);
        if (c.splice) route()->getPropertySketchMap()->insertPermanentJunction(b, L"S1")->setSplicePoint(true);
        draw({{a, b}});
        ASSERT_EQ(guidelines().size(), 1u);
        EXPECT_EQ(guidelines().front().getColor(), c.colour);
        startAfresh();
    }
}

// A show draws the pairs the route keeps for fitting movement, then the
// from-to links of its wires: those only when the options ask for them (the
// creation mode leaves them out unless wires are re-routed first, which the
// refresh after a flexible route asks for).
TEST_F(guidelinesTest, ShowDrawsFittingPairsThenTheWiresAsAsked) {
    const struct {
        const char* what;
        int creationMode, refreshFromTo;
        bool wires, rerouted;
    } cases[] = {
        {"plain", 0, 0, true, false},
        {"creation mode", 1, 0, false, false},
        {"creation mode, refresh", 1, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(moRouteElectrical);
        options.creationMode = c.creationMode;
        options.refreshFromTo = c.refreshFromTo;
        const int a = stub({0, 0, 0}, {1, 0, 0}), b = stub({1, 0.3, 0}, {-1, 0, 0});
        route()->addConnectionForFittingRotation(a, b);
        const int j1 = stub({0, 2, 0}, {1, 0, 0}), j2 = stub({1, 2.3, 0}, {-1, 0, 0});
        auto* list = new fromToWireList_t;
        auto* w = new fromToData_c;
        w->wireName = L"W1", w->fromRef = L"J1", w->toRef = L"J2", w->fromPin = w->toPin = L"1";
        list->Add(w);
        route()->setWireList(list, 1);
        route()->setConnectorPinPoint(L"J1", L"1", j1);
        route()->setConnectorPinPoint(L"J2", L"1", j2);
        hostLog_c::get().clear();
        rats->showGuidelines();
        std::set<std::pair<int, int>> drawn;
        for (const sgSplineHandle& g : guidelines())
            drawn.emplace(g.getStartPointHandle().getIndex(), g.getEndPointHandle().getIndex());
        std::set<std::pair<int, int>> want{{a, b}};
        if (c.wires) want.emplace(j1, j2);
        EXPECT_EQ(drawn, want);
        EXPECT_EQ(logCount("wires routed ") > 0, c.rerouted) << log().text();
        startAfresh();
    }
}

// While a standard cable is being added, its relations that keep the
// routing chain from flipping stay on a new guideline's ends; otherwise
// they go with the guideline.
TEST_F(guidelinesTest, StopRelationsStayWhileAStandardCableIsAdded) {
    StdCableData_c cable;
    for (bool adding : {false, true}) {
        SCOPED_TRACE(adding ? "adding a standard cable" : "no cable added");
        open(moRoutePiping);
        const int a = stub({0, 0, 0}, {1, 0, 0}), b = stub({1, 0.3, 0}, {-1, 0, 0});
        sgPointHandle pa = pt(a);
        ASSERT_EQ(sketch()->addConstraint(sgConstraintFixed, &pa), 1);
        const int stop = sketch()->relationCount() - 1;
        ASSERT_EQ(sketch()->setRelationStopRoutingFlipping(stop, 1), 1);
        top()->setAddingStandardCable(adding ? &cable : nullptr);
        draw({{a, b}});
        top()->setAddingStandardCable(nullptr);
        EXPECT_EQ(guidelines().size(), 1u);
        EXPECT_EQ(sketch()->getRelation(stop)->deleted, !adding);
        startAfresh();
    }
}

TEST_F(guidelinesTest, KeptAsGeometryIsNoGuideline) {
    open(moRoutePiping);
    options.keepAsGeometry = 1;
    draw({{stub({0, 0, 0}, {1, 0, 0}), stub({1, 0, 0}, {-1, 0, 0})}});
    EXPECT_TRUE(guidelines().empty());
    ASSERT_EQ(routeSplines().size(), 1u);
    rats->deleteGuidelines();
    EXPECT_EQ(routeSplines().size(), 1u);
}

// Stubs at (0,0,0) and (0.02,0,0) leaving +y, size 0.004: the group point
// lies 5 sizes out, the trunk 8 sizes further and 4 sizes long.
TEST_F(guidelinesTest, TrunkPointsOfAGroup) {
    open(moRouteElectrical);
    // Group point i is read through the i-th usable entity there; a stub
    // end has one, so the first, thinner stub alone sizes the group (0.002):
    // the group point stands 5 sizes out, the trunk 8 and 12 sizes out.
    std::vector<sgPointHandle*> nearGroup{new sgPointHandle(pt(stub({0, 0, 0}, {0, 1, 0}, 0.002))),
                                          new sgPointHandle(pt(stub({0.02, 0, 0}, {0, 1, 0}, 0.004)))};
    std::vector<sgPointHandle*> farGroup{new sgPointHandle(pt(stub({0, 1, 0}, {0, -1, 0}))),
                                         new sgPointHandle(pt(stub({0.02, 1, 0}, {0, -1, 0})))};
    mgPoint_c centre;
    mgVector_c v1, v2;
    rats->getGroupCentre(nearGroup, centre, v1, v2);
    expectAt(centre, {0.01, 0.01, 0}, "group point");
    sgPointHandle s, e;
    sgLineHandle trunk;
    ASSERT_EQ(rats->createBundleTrunk(nearGroup, farGroup, s, e, trunk, nullptr), 1);
    expectAt(s.getPoint(), {0.01, 0.026, 0}, "trunk start");
    expectAt(e.getPoint(), {0.01, 0.034, 0}, "trunk end");
    EXPECT_TRUE(trunk.isValid());
    EXPECT_EQ(rats->getLargestWireSize(), 0.0);
    for (auto* p : nearGroup) delete p;
    for (auto* p : farGroup) delete p;
}

// A line's from-to wire size is found through the in-line fitting at its
// start (else its end): the fitting's component reference and its
// connection point on the line name a wire's end in the from-to list, case
// ignored. A line without a fitting, or no wire naming that end, gives 0.
TEST_F(guidelinesTest, FromToWireSizeThroughTheFittingAtTheLine) {
    open(moRouteElectrical);
    const int m = point(0, 0, 0);
    sgLineHandle onFitting(sketch(), line(point(0, 1, 0), m)), bare(sketch(), line(point(1, 0, 0), point(1, 1, 0)));
    moFabRouteInLineFittingRef_c* f = inLineFitting(m, L"C:\\library\\connector.qmlprt");
    auto* cp =
        new moConnectionPoint_c(L"CPoint2", mgPoint_c(0, 0, 0), mgUnitVector_c(0, 1, 0), 0.004, moRouteElectrical);
    f->getComponent()->getModel(0)->addConnectionPoint(cp);
    f->attachStubLine(onFitting, cp);
    f->getComponent()->setComponentReference(L"J1");
    const struct {
        const char* what;
        const wchar_t *fromRef, *fromPin, *toRef, *toPin;
        double want;
    } cases[] = {
        {"its from end", L"J1", L"CPoint2", L"J9", L"1", 0.003},
        {"its to end, case ignored", L"J9", L"1", L"j1", L"cpoint2", 0.003},
        {"another point of the component", L"J1", L"CPoint1", L"J9", L"1", 0.0},
    };
    for (const auto& c : cases) {
        auto* list = new fromToWireList_t;
        auto* w = new fromToData_c;
        w->wireName = L"W1";
        w->fromRef = c.fromRef, w->fromPin = c.fromPin, w->toRef = c.toRef, w->toPin = c.toPin;
        w->diameter = 0.003;
        list->Add(w);
        route()->setWireList(list, 1);
        EXPECT_DOUBLE_EQ(rats->getFromToWireSize(&onFitting), c.want) << c.what;
        EXPECT_DOUBLE_EQ(rats->getFromToWireSize(&bare), 0.0) << c.what;
    }
}

class bundleTest : public guidelinesTest {
protected:
    // Every guideline merged into one bundle, the merge's question answered
    // `answer` (none asked for 0); the merge's answer.
    int mergeAllGuidelines(int answer = IDYES) {
        if (answer) messageBoxResponder_c::get().queueAnswer(answer);
        suObList list;
        listOf(guidelines(), list);
        const int merged = rats->mergeToBundle(list, 0, false);
        list.deleteAll();
        return merged;
    }
    enum tied_e { tiedNone, tiedAll, tiedASide, heldByClipAxes, heldByAxesNamedLikePorts };
    // Two clusters of two stubs each, 1 m apart, with guidelines between. A
    // tied stub is held parallel to the axis of its connector's connection
    // point there, brought into the sketch as external geometry; a stub
    // held by a clip's axis is held by an axis that is no port's; an axis
    // may also carry a port's name and still be no port's axis.
    void build(int tied, bool secondDrawnBack = false) {
        open(moRouteElectrical);
        a[0] = stub({0, 0, 0}, {0, 1, 0}, 0.004);
        a[1] = stub({0.02, 0, 0}, {0, 1, 0}, 0.004);
        b[0] = stub({0, 1, 0}, {0, -1, 0}, 0.004);
        b[1] = stub({0.02, 1, 0}, {0, -1, 0}, 0.004);
        if (tied != tiedNone) {
            std::vector<int> ties{a[0], a[1]};
            if (tied != tiedASide) ties.insert(ties.end(), {b[0], b[1]});
            auto* connector = new moComponent_c(CString(L"J1"), CString(L"C:\\library\\connector.qmlprt"));
            owned.emplace_back(connector);
            auto* part = new moModel_c(moModel_c::kindPart);
            connector->setModel(part);
            for (int p : ties) {
                sgLineHandle stubH(sketch(), stubLine[p]);
                const mgPoint_c at = pt(p).getPoint();
                const mgVector_c dir = stubH.getLineEndPoint() - stubH.getLineStartPoint();
                // The connector's port at the stub, and its axis; a clip's
                // axis there is named after no port.
                const CString port = CString(L"CPoint") + CString(std::to_wstring(p));
                auto* cp = new moConnectionPoint_c(port, at, mgUnitVector_c(dir), 0.004, moRouteElectrical);
                part->addConnectionPoint(cp);
                auto* axis =
                    new moCompRefAxis_c(tied == heldByClipAxes ? CString(L"Axis") + CString(std::to_wstring(p)) : port,
                                        at + mgVector_c(0, 0, 0.1), at + dir + mgVector_c(0, 0, 0.1), connector);
                owned.emplace_back(axis);
                if (tied != heldByClipAxes && tied != heldByAxesNamedLikePorts) axis->setReferenceGeometry(cp);
                sgEntHandle axisLine;
                axis->addExternalEntity(sketch(), mgXform_c(), &axisLine);
                sketch()->addConstraint(sgConstraintParallel, &stubH, &axisLine);
            }
        }
        draw({{a[0], b[0]}, secondDrawnBack ? std::pair{b[1], a[1]} : std::pair{a[1], b[1]}});
    }
    // Wires W1 and W2 from J1's pins 1 and 2 (the a stubs) to J2's (the b
    // stubs), cable 0; wire Wn for each further name in `moreFrom`, from
    // pin n of that component to J2's pin n (their pins are the caller's).
    void wiresFromJ1ToJ2(std::initializer_list<const wchar_t*> moreFrom = {}) {
        std::vector<const wchar_t*> from = {L"J1", L"J1"};
        from.insert(from.end(), moreFrom);
        auto* list = new fromToWireList_t;
        for (size_t i = 0; i < from.size(); ++i) {
            auto* w = new fromToData_c;
            w->wireName = CString(L"W") + CString(std::to_wstring(i + 1));
            w->fromRef = from[i], w->toRef = L"J2";
            w->fromPin = w->toPin = CString(std::to_wstring(i + 1));
            list->Add(w);
        }
        route()->setWireList(list, 1);
        for (int i = 0; i < 2; ++i) {
            route()->setConnectorPinPoint(L"J1", CString(std::to_wstring(i + 1)), a[i]);
            route()->setConnectorPinPoint(L"J2", CString(std::to_wstring(i + 1)), b[i]);
        }
    }
    // Connector J1 with pins at the first `count` a stubs, each an entry of
    // the route's connection-point array.
    void connectorPins(int count) {
        auto* connector = new moComponent_c(CString(L"J1"), CString(L"C:\\library\\connector.qmlprt"));
        owned.emplace_back(connector);
        for (int i = 0; i < count; ++i) {
            auto* pin = new moFabRouteInLineFittingRef_c(route(), connector);
            pin->setHandle(new sgPointHandle(sketch(), a[i]));
            route()->addFitting(pin);
        }
    }
    // Every guideline merged as discrete wires (the relaxed grouping
    // answered Yes): the guidelines go and the route holds one bundle, which
    // is answered; null otherwise.
    const moDiscreteWire_c::bundle_s* mergeAllAsWires() {
        messageBoxResponder_c::get().queueAnswer(IDYES);
        suObList sel;
        listOf(guidelines(), sel);
        EXPECT_EQ(rats->mergeToBundle(sel, 0, true), 1);
        EXPECT_TRUE(sel.IsEmpty()) << "the caller's list is emptied with its guidelines";
        sel.deleteAll();
        messageBoxResponder_c::get().clear();
        EXPECT_TRUE(guidelines().empty()) << "merged guidelines go";
        const auto& bundles = route()->getDiscreteWire()->bundles();
        EXPECT_EQ(bundles.size(), 1u);
        return bundles.size() == 1 ? &bundles.front() : nullptr;
    }
    // A line of an existing bundle: another route value than the stubs.
    void bundleLine(int from, int to) {
        const int l = line(from, to);
        lineProperty(l, 900 + static_cast<unsigned>(l), 0.01, 0.05)
            ->setText(moBaseRouteProperty_c::txtRouteString, L"bundle");
    }
    int livePoints() const {
        int n = 0;
        for (int i = 0; i < sketch()->slotCount(sgEntHandle::typePoint); ++i) n += pt(i).isValid() ? 1 : 0;
        return n;
    }
    // Live points no entity uses: what a spline made half way leaves.
    int unusedPoints() const {
        int n = 0;
        for (int i = 0; i < sketch()->slotCount(sgEntHandle::typePoint); ++i) {
            suDynamicArray<sgEntHandle> users;
            if (pt(i).isValid() && !pt(i).isExternal(1))
                n += pt(i).getEntitiesUsingPoint(-1, 0, nullptr, &users) ? 0 : 1;
        }
        return n;
    }
    int relationsOnDeadEntities() const {
        int n = 0;
        for (int i = 0; i < sketch()->relationCount(); ++i) {
            const sgRelation_s* r = sketch()->getRelation(i);
            if (!r || r->deleted) continue;
            for (int k = 0; k < r->entCount; ++k) n += r->ents[k].isValid() ? 0 : 1;
        }
        return n;
    }
    int a[2] = {}, b[2] = {};
    // Components and connection points the sketch refers to; they outlive it.
    std::vector<std::unique_ptr<CObject>> owned;
};

// Stubs tied to their connection points group strictly with no question;
// otherwise the relaxed grouping is asked for (19726): Yes builds, No stops.
TEST_F(bundleTest, GroupingAsksAndStops) {
    struct {
        const char* name;
        int tied;
        int answer;  // 0: no question may be asked
        size_t splines;
    } cases[] = {
        {"stubs tied: strict grouping, no question", tiedAll, 0, 5},
        {"stubs tied at one end only: relaxed grouping, Yes builds", tiedASide, IDYES, 5},
        {"stubs not tied: relaxed grouping, Yes builds", tiedNone, IDYES, 5},
        {"stubs held by axes that are no port's: relaxed grouping, Yes builds", heldByClipAxes, IDYES, 5},
        {"stubs held by axes named like ports, of no port: relaxed grouping", heldByAxesNamedLikePorts, IDYES, 5},
        {"stubs not tied: No stops", tiedNone, IDNO, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.tied);
        hostLog_c::get().clear();
        EXPECT_EQ(mergeAllGuidelines(c.answer), 1);
        EXPECT_EQ(logCount("message box 19726 style 0x04"), c.answer ? 1 : 0);
        EXPECT_EQ(logCount("message box"), c.answer ? 1 : 0);
        const auto made = routeSplines();
        EXPECT_EQ(made.size(), c.splines);
        expectTangentToLines(made);
        if (c.splines) { EXPECT_EQ(rats->getTrunkMade(), 1); }
        startAfresh();
    }
}

TEST_F(bundleTest, OneGuidelineCannotBeGrouped) {
    build(tiedNone);
    suObList list;
    list.AddTail(new sgSplineHandle(guidelines().front()));
    messageBoxResponder_c::get().queueAnswer(IDYES);
    EXPECT_EQ(rats->mergeToBundle(list, 0, false), 1);
    list.deleteAll();
    EXPECT_EQ(logCount("message box 19795 style 0x30"), 1);
    EXPECT_TRUE(routeSplines().empty());
    suObList empty;
    EXPECT_EQ(rats->mergeToBundle(empty, 0, false), 0);
}

// A trunk at each end, a spline from every stub into its trunk, one between
// the trunks; every spline meets its lines tangentially and is checked for
// its bend radius.
TEST_F(bundleTest, MergeBuildsTrunksAndTangentSplines) {
    build(tiedNone);
    hostLog_c::get().clear();
    EXPECT_EQ(mergeAllGuidelines(), 1);
    const auto made = routeSplines();
    ASSERT_EQ(made.size(), 5u);
    expectTangentToLines(made);
    // Shaped by the routing: the host does not check their handles.
    for (const sgSplineHandle& s : made) EXPECT_EQ(s.getNeedsManipulatorCheck(), 0) << s.getIndex();
    EXPECT_EQ(rats->getTrunkMade(), 1);
    // The new splines go to the bend-radius correction: the four short ones
    // from the stubs into the trunks bend too tightly and are reported.
    std::set<int> reported;
    for (const sgSplineHandle& s : made) {
        const std::string id = std::to_string(s.getIndex());
        if (logCount("bend radius corrected " + id) + logCount("bend radius no solution " + id))
            reported.insert(s.getStartPointHandle().getIndex());
    }
    EXPECT_EQ(reported, (std::set<int>{a[0], a[1], b[0], b[1]}));
    EXPECT_EQ(logCount("bend radius"), 4);
}

// A spline the sketch refuses comes back null: the user is told (18260),
// the operation goes on or stops as it would without that spline, and no
// tangent point, list entry or relation of it is left.
TEST_F(bundleTest, RefusedSplineLeavesNothingHalfMade) {
    enum op_e { merge, mergeAlongPath, join };
    struct {
        const char* name;
        op_e op;
        int refused;  // the nth spline asked for
        size_t splines;
        int trunks;
    } cases[] = {
        {"merge: a stub's spline into its trunk", merge, 1, 4, 2},
        {"merge: the spline between the trunks", merge, 5, 4, 2},
        {"merge along two path lines: the joint between them stops it", mergeAlongPath, 1, 0, 0},
        // The second pin has no spline yet, so the second guideline is
        // joined anew: a second trunk, both pins into it, and its end.
        {"join: a pin's spline into the connector trunk", join, 2, 5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(tiedNone);
        int picked = -1;
        if (c.op == mergeAlongPath) {
            const int p1 = point(-0.3, 0.3, 0), p2 = point(-0.3, 0.45, 0), p3 = point(-0.3, 0.55, 0),
                      p4 = point(-0.3, 0.7, 0);
            selectSegment(sgLineHandle(sketch(), line(p3, p4)));
            selectSegment(sgLineHandle(sketch(), line(p1, p2)));
        } else if (c.op == join) {
            connectorPins(2);
            picked = point(0.3, 0.3, 0);
            bundleLine(picked, point(0.5, 0.3, 0));
        }
        const int pointsBefore = livePoints();
        hostLog_c::get().clear();
        sketch()->setRefusedSpline(c.refused);
        suObList list;
        listOf(guidelines(), list);
        if (c.op == join) {
            sgEntHandle p = pt(picked);
            EXPECT_EQ(rats->joinToBundle(list, &p, pt(picked).getPoint()), 1);
        } else {
            messageBoxResponder_c::get().queueAnswer(IDYES);
            EXPECT_EQ(rats->mergeToBundle(list, 0, false), 1);
        }
        list.deleteAll();
        EXPECT_EQ(logCount("message box 18260 style 0x30"), 1);
        const auto made = routeSplines();
        EXPECT_EQ(made.size(), c.splines);
        expectTangentToLines(made);
        // Two new points per trunk; every point is in use.
        EXPECT_EQ(livePoints(), pointsBefore + 2 * c.trunks);
        EXPECT_EQ(unusedPoints(), 0);
        EXPECT_EQ(relationsOnDeadEntities(), 0);
        EXPECT_EQ(checkRecordedRelations(*sketch(), 1e-9), "");
        sketch()->setRefusedSpline(0);
        startAfresh();
    }
}

// A side whose guidelines all meet at one stub makes no trunk: the other
// side's trunk end is joined straight to that stub, along its line.
TEST_F(bundleTest, ASingleSideIsJoinedAtItsStub) {
    for (bool startSingle : {true, false}) {
        SCOPED_TRACE(startSingle ? "start side single" : "end side single");
        open(moRouteElectrical);
        const int one = startSingle ? stub({0, 0, 0}, {0, 1, 0}, 0.004) : stub({0, 1, 0}, {0, -1, 0}, 0.004);
        const double y = startSingle ? 1 : 0, dir = startSingle ? -1 : 1;
        const int two[2] = {stub({0, y, 0}, {0, dir, 0}, 0.004), stub({0.02, y, 0}, {0, dir, 0}, 0.004)};
        if (startSingle) draw({{one, two[0]}, {one, two[1]}});
        else draw({{two[0], one}, {two[1], one}});
        const int linesBefore = sketch()->slotCount(sgEntHandle::typeLine);
        EXPECT_EQ(mergeAllGuidelines(), 1);
        EXPECT_EQ(sketch()->slotCount(sgEntHandle::typeLine), linesBefore + 1) << "one trunk";
        const auto made = routeSplines();
        ASSERT_EQ(made.size(), 3u);
        expectTangentToLines(made);
        int atOne = 0;
        for (const sgSplineHandle& sp : made)
            atOne += sp.getStartPointHandle().isSame(pt(one)) || sp.getEndPointHandle().isSame(pt(one));
        EXPECT_EQ(atOne, 1);
        startAfresh();
    }
}

// With a routing path sketch set on the running command, the new segment
// that joins two route entities at each end (the one between the trunks)
// is made to follow the path; without one nothing is converted.
TEST_F(bundleTest, TheSplineBetweenTheTrunksFollowsTheRoutingPath) {
    for (bool withPath : {false, true}) {
        SCOPED_TRACE(withPath ? "routing path set" : "no routing path");
        build(tiedNone);
        sgSketch path;
        auto* running = new rtuiARConversionCmd_c(top(), doc.get(), nullptr, nullptr);
        ASSERT_EQ(running->run(), 1);
        if (withPath) running->setRoutingPathSketch(&path);
        hostLog_c::get().clear();
        EXPECT_EQ(mergeAllGuidelines(), 1);
        std::string between;
        for (const sgSplineHandle& sp : routeSplines()) {
            const mgPoint_c s = sp.getStartPointHandle().getPoint(), e = sp.getEndPointHandle().getPoint();
            if (std::fabs(s.y() - e.y()) > 0.5) between = std::to_string(sp.getIndex());
        }
        ASSERT_FALSE(between.empty());
        EXPECT_EQ(logCount("routing path followed by spline"), withPath ? 1 : 0) << log().text();
        if (withPath) { EXPECT_TRUE(logged("routing path followed by spline " + between)); }
        running->setRoutingPathSketch(nullptr);
        if (uiBaseCommand_c* still = uiCommandManager_c::get().getRunningCommand()) still->abort();
        startAfresh();
    }
}

// Two path lines: the second is joined from the end of the first, and the
// trunks aim at the path's ends.
TEST_F(bundleTest, MergeAlongTwoPathLines) {
    build(tiedNone);
    const int p1 = point(-0.3, 0.3, 0), p2 = point(-0.3, 0.45, 0), p3 = point(-0.3, 0.55, 0), p4 = point(-0.3, 0.7, 0);
    sgLineHandle l1(sketch(), line(p1, p2)), l2(sketch(), line(p3, p4));
    selectSegment(l2);
    selectSegment(l1);
    EXPECT_EQ(mergeAllGuidelines(), 1);
    const auto made = routeSplines();
    // Two stubs a side, the joint between the path lines, and a spline from
    // each path end to a trunk.
    ASSERT_EQ(made.size(), 7u);
    expectTangentToLines(made);
    ASSERT_EQ(rats->getPathPoints().size(), 4u);
    EXPECT_EQ(rats->getPathPoints().front().getIndex(), p1);
    EXPECT_EQ(rats->getPathPoints().back().getIndex(), p4);
}

// A component's reference axis picked as the path becomes a line of the
// route sketch that the trunks aim at; an axis of the assembly itself is
// refused with 17587 and the bundle is built without a path.
TEST_F(bundleTest, ReferenceAxisAsPathLine) {
    build(tiedNone);
    moComponent_c clamp(L"Clamp1", L"C:\\library\\clamp.qmlprt");
    moCompRefAxis_c axis(L"Axis1", mgPoint_c(-0.3, 0.3, 0), mgPoint_c(-0.3, 0.7, 0), &clamp);
    moCompRefAxis_c assemblyAxis(L"Axis2", mgPoint_c(-0.3, 0.3, 0), mgPoint_c(-0.3, 0.7, 0));
    auto liveLines = [&] {
        int n = 0;
        for (int i = 0; i < sketch()->slotCount(sgEntHandle::typeLine); ++i)
            n += sgEntHandle(sketch(), i, sgEntHandle::typeLine).isValid() ? 1 : 0;
        return n;
    };
    const int linesBefore = liveLines();
    selectObject(uoSelType_datumAxis, &axis);
    messageBoxResponder_c::get().queueAnswer(IDYES);
    suObList list;
    listOf(guidelines(), list);
    EXPECT_EQ(rats->mergeToBundle(list, 0, false), 1);
    EXPECT_TRUE(logged("edges converted 1"));
    ASSERT_EQ(rats->getPathPoints().size(), 2u);
    expectAt(rats->getPathPoints().front().getPoint(), mgPoint_c(-0.3, 0.3, 0), "path start");
    expectAt(rats->getPathPoints().back().getPoint(), mgPoint_c(-0.3, 0.7, 0), "path end");
    EXPECT_EQ(liveLines(), linesBefore + 3) << "the path line and two trunks";
    EXPECT_EQ(sel()->items().size(), 0u) << "the axis is deselected";

    sel()->clear(1, 1, 1, 0, 0, 1);
    selectObject(uoSelType_datumAxis, &assemblyAxis);
    messageBoxResponder_c::get().queueAnswer(IDYES);
    EXPECT_EQ(rats->mergeToBundle(list, 0, false), 1);
    list.deleteAll();
    EXPECT_EQ(logCount("message box 17587 style 0x30"), 1);
    EXPECT_TRUE(rats->getPathPoints().empty());
}

TEST_F(bundleTest, JoinNearEndToPickedPoint) {
    build(tiedNone);
    // The a-stubs are a connector's pins: one guideline alone makes no trunk.
    route()->setConnectorPinPoint(L"J1", L"1", a[0]);
    route()->setConnectorPinPoint(L"J1", L"2", a[1]);
    // An existing bundle line ends at the picked point, near the a-stubs.
    const int picked = point(0.3, 0.2, 0);
    bundleLine(picked, point(0.5, 0.2, 0));
    struct {
        const char* name;
        size_t selected;
        size_t made;
    } cases[] = {{"one guideline: straight to the picked point", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto all = guidelines();
        suObList list;
        listOf({all.begin(), all.begin() + static_cast<long>(c.selected)}, list);
        sgEntHandle p = pt(picked);
        EXPECT_EQ(rats->joinToBundle(list, &p, pt(picked).getPoint()), 1);
        list.deleteAll();
        const auto made = routeSplines();
        ASSERT_EQ(made.size(), c.made);
        EXPECT_TRUE(made.front().getStartPointHandle().isSame(pt(picked)));
        expectTangentToLines(made);
    }
}

// A connector whose pins the route holds in its connection-point array: the
// stub at the join end leads to it, and its pins gather in a trunk before
// the join. One pin in the array, or pins known only to the wire list's pin
// map, give no trunk: each guideline is joined on its own.
TEST_F(bundleTest, JoinGathersAConnectorsPinsInATrunk) {
    const struct {
        const char* what;
        int pinsInArray;
        bool pinMap;
        size_t made;
        int joinMode;
    } cases[] = {
        {"both pins in the array", 2, false, 3, 1},
        {"one pin in the array", 1, false, 2, 0},
        {"pins in the pin map only", 0, true, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        build(tiedNone);
        connectorPins(c.pinsInArray);
        if (c.pinMap)
            for (int i = 0; i < 2; ++i) route()->setConnectorPinPoint(L"J1", CString(std::to_wstring(i + 1)), a[i]);
        const int picked = point(0.3, 0.3, 0);
        bundleLine(picked, point(0.5, 0.3, 0));
        suObList list;
        listOf(guidelines(), list);
        sgEntHandle p = pt(picked);
        EXPECT_EQ(rats->joinToBundle(list, &p, pt(picked).getPoint()), 1);
        list.deleteAll();
        // With the trunk: two pins into the trunk start and one spline from
        // the picked point to the trunk end; without: one spline from the
        // picked point to each guideline's near end.
        const auto made = routeSplines();
        EXPECT_EQ(made.size(), c.made);
        expectTangentToLines(made);
        EXPECT_EQ(rats->getJoinMode(), c.joinMode);
        startAfresh();
    }
}

// A bundle that already runs through a fitting of the connector at the
// guidelines' near ends reaches that connector: its pins are not drawn
// into a trunk of their own, each guideline is joined to the picked point.
// A fitting of another component there leaves the trunk to be made.
TEST_F(bundleTest, ABundleThroughAFittingOfTheConnectorJoinsItsPinsWithoutATrunk) {
    const struct {
        const char* what;
        bool theConnectorsFitting;
        int fromPicked;  // splines that start at the picked point
        int joinMode;
    } cases[] = {
        {"a fitting of another component on the bundle", false, 1, 1},
        {"a fitting of the connector on the bundle", true, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        build(tiedNone);
        connectorPins(2);
        moComponent_c* j1 =
            static_cast<moFabRouteInLineFittingRef_c*>(route()->getSkConArray().GetAt(0))->getComponent();
        auto* other = new moComponent_c(CString(L"J9"), CString(L"C:\\library\\connector.qmlprt"));
        owned.emplace_back(other);
        // The bundle: a spline from a fitting's point to the picked point.
        const int picked = point(0.3, 0.3, 0), at = point(0.6, 0.35, 0);
        sgSplineHandle bundle(sketch(), sketch()->addSpline({at, point(0.45, 0.31, 0), picked}));
        bundle.makeSelfPermanent();
        auto* fitting = new moFabRouteInLineFittingRef_c(route(), c.theConnectorsFitting ? j1 : other);
        fitting->setHandle(new sgPointHandle(sketch(), at));
        route()->addFitting(fitting);
        suObList list;
        listOf(guidelines(), list);
        sgEntHandle p = pt(picked);
        EXPECT_EQ(rats->joinToBundle(list, &p, pt(picked).getPoint()), 1);
        list.deleteAll();
        int fromPicked = 0;
        for (const sgSplineHandle& s : routeSplines()) fromPicked += s.getStartPointHandle().isSame(pt(picked)) ? 1 : 0;
        EXPECT_EQ(fromPicked, c.fromPicked);
        EXPECT_EQ(rats->getJoinMode(), c.joinMode);
        startAfresh();
    }
}

// Once the guidelines are joined the route is handed back as the join
// found it: the property page may show and the route updates again, the
// wires are routed once through what was joined, and the guidelines
// between the route's fitting pairs are shown again.
TEST_F(bundleTest, AJoinEndsByRoutingTheWiresAndShowingTheGuidelinesAgain) {
    build(tiedNone);
    const int picked = point(0.3, 0.2, 0);
    bundleLine(picked, point(0.5, 0.2, 0));
    const int pairFrom = stub({3, 0, 0}, {0, 1, 0}, 0.004), pairTo = stub({3, 1, 0}, {0, -1, 0}, 0.004);
    route()->addConnectionForFittingRotation(pairFrom, pairTo);
    auto guidelineBetween = [&](int x, int y) {
        int n = 0;
        for (const sgSplineHandle& g : guidelines()) {
            const sgPointHandle s = g.getStartPointHandle(), e = g.getEndPointHandle();
            n += (s.isSame(pt(x)) && e.isSame(pt(y))) || (s.isSame(pt(y)) && e.isSame(pt(x))) ? 1 : 0;
        }
        return n;
    };
    ASSERT_EQ(guidelineBetween(pairFrom, pairTo), 0);
    const int routings = route()->wireRoutings();
    auto all = guidelines();
    suObList list;
    listOf({all.begin(), all.begin() + 1}, list);
    sgEntHandle p = pt(picked);
    EXPECT_EQ(rats->joinToBundle(list, &p, pt(picked).getPoint()), 1);
    list.deleteAll();
    EXPECT_EQ(route()->getSuppressPropertyDialog(), 0);
    EXPECT_EQ(route()->getUpdateMode(), 0);
    EXPECT_EQ(route()->wireRoutings(), routings + 1);
    EXPECT_EQ(guidelineBetween(pairFrom, pairTo), 1);
    const auto made = routeSplines();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made.front().getStartPointHandle().isSame(pt(picked)));
}

// The line at the picked point decides where a guideline joins: of
// another route value than the near stub, the near end is joined; of the
// near stub's value, the near end is in the bundle already and the far end
// is joined, unless the far stub carries that value too: then the guideline
// is joined already and the join stops with 0.
TEST_F(bundleTest, JoinTakesTheEndNotYetInTheBundle) {
    const struct {
        const char* what;
        const wchar_t *pickedValue, *farValue;
        int result;
        bool farJoined;
    } cases[] = {
        {"picked line of another value", L"bundle", L"stub", 1, false},
        {"picked line of the near stub's value", L"stub", L"other", 1, true},
        {"both stubs of the picked line's value", L"stub", L"stub", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        build(tiedNone);
        const int picked = point(0.3, 0.2, 0);
        const int l = line(picked, point(0.5, 0.2, 0));
        lineProperty(l, 900, 0.004, 0.05)->setText(moBaseRouteProperty_c::txtRouteString, c.pickedValue);
        lineProperty(stubLine[b[0]], 901, 0.004, 0.05)->setText(moBaseRouteProperty_c::txtRouteString, c.farValue);
        suObList list;
        for (const sgSplineHandle& g : guidelines())
            if (g.getEndPointHandle().isSame(pt(b[0]))) list.AddTail(new sgSplineHandle(g));
        ASSERT_EQ(list.GetCount(), 1);
        sgEntHandle p = pt(picked);
        EXPECT_EQ(rats->joinToBundle(list, &p, pt(picked).getPoint()), c.result);
        list.deleteAll();
        const auto made = routeSplines();
        ASSERT_EQ(made.size(), c.result ? 1u : 0u);
        if (c.result) {
            EXPECT_TRUE(made.front().getStartPointHandle().isSame(pt(picked)));
            EXPECT_TRUE(made.front().getEndPointHandle().isSame(pt(c.farJoined ? b[0] : a[0])));
        }
        startAfresh();
    }
}

// A join joins each guideline once: one that starts or ends where a spline
// made earlier in the same join ends is passed over. Without a route
// document nothing is joined.
TEST_F(bundleTest, AJoinPassesOverAGuidelineItJoinedAlreadyAndNeedsARouteDocument) {
    const struct {
        const char* what;
        bool routeDoc;
        int answer;
        size_t splines;
    } cases[] = {
        {"two guidelines to one far end", true, 1, 1},
        {"no route document", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        build(tiedNone);
        const int picked = point(0.31, 0.5, 0);
        line(picked, point(0.5, 0.5, 0));
        suObList list;
        for (const int freeNear : {point(0.3, 0.5, 0), point(0.3, 0.45, 0)}) {
            sgSplineHandle g(sketch(), sketch()->addSpline({freeNear, b[0]}, 1));
            g.makeSelfPermanent();
            g.setTempRatsEnt(1);
            list.AddTail(new sgSplineHandle(g));
        }
        const std::string before = state();
        sgEntHandle p = pt(picked);
        std::unique_ptr<rtuiRouteCompRats_c> joining;
        if (!c.routeDoc) joining = std::make_unique<rtuiFromToGuidelines_c>(top(), nullptr, nullptr, &options);
        rtuiRouteCompRats_c* by = c.routeDoc ? rats.get() : joining.get();
        EXPECT_EQ(by->joinToBundle(list, &p, pt(picked).getPoint()), c.answer);
        list.deleteAll();
        const auto made = routeSplines();
        ASSERT_EQ(made.size(), c.splines);
        for (const sgSplineHandle& s : made) {
            EXPECT_TRUE(s.getStartPointHandle().isSame(pt(picked)));
            EXPECT_TRUE(s.getEndPointHandle().isSame(pt(b[0])));
        }
        if (!c.routeDoc) { EXPECT_EQ(state(), before); }
        startAfresh();
    }
}

// A join makes its splines with the route document's property dialog
// suppressed and its update mode on, and gives both back before the new
// splines go to the bend-radius correction. A spline the join makes with
// only its two ends, hooked tighter than the route bends, comes out at the
// route's allowed radius: its ends pull along their tangents as the
// correction sets them.
TEST_F(bundleTest, AJoinMakesItsSplinesQuietlyAndEasesATightOne) {
    struct probeDoc_c : uiRouteFab_c {
        using uiRouteFab_c::uiRouteFab_c;
        int getRoutePropertiesForLine(sgLineHandle* line, double* v1, double* v2, double* v3, double* v4, double* v5,
                                      double* v6, double* v7, int* index, CString* spec, CString* value,
                                      double* v10) override {
            during.push_back(
                {getMoFabricatedRoute()->getSuppressPropertyDialog(), getMoFabricatedRoute()->getUpdateMode()});
            return uiRouteFab_c::getRoutePropertiesForLine(line, v1, v2, v3, v4, v5, v6, v7, index, spec, value, v10);
        }
        int correctMinBendRadiusFaultsForGivenEntities(suObList* entities, std::vector<double>* radii) override {
            atCorrection = {getMoFabricatedRoute()->getSuppressPropertyDialog(),
                            getMoFabricatedRoute()->getUpdateMode()};
            for (POSITION pos = entities ? entities->GetHeadPosition() : nullptr; pos;)
                if (CObject* o = entities->GetNext(pos); o && o->IsKindOf(RUNTIME_CLASS(sgEntHandle)))
                    corrected.push_back(*static_cast<sgEntHandle*>(o));
            return uiRouteFab_c::correctMinBendRadiusFaultsForGivenEntities(entities, radii);
        }
        std::vector<std::pair<int, int>> during;
        std::pair<int, int> atCorrection{-1, -1};
        std::vector<sgEntHandle> corrected;
    };
    build(tiedNone);
    // The bundle ends 12 cm beside and above the a[0] stub: the join leaves
    // it along the bundle and turns a quarter into the stub, tighter than
    // the route's 10 cm, unless its ends pull harder.
    const int picked = point(0.12, 0.12, 0);
    bundleLine(picked, point(0.4, 0.12, 0));
    probeDoc_c probe(route(), top());
    std::unique_ptr<rtuiRouteCompRats_c> joining(
        rtuiRouteCompRats_c::getRouteCompRats(top(), &probe, nullptr, &options));
    auto all = guidelines();
    suObList list;
    listOf({all.begin(), all.begin() + 1}, list);
    sgEntHandle p = pt(picked);
    hostLog_c::get().clear();
    EXPECT_EQ(joining->joinToBundle(list, &p, pt(picked).getPoint()), 1);
    list.deleteAll();
    ASSERT_FALSE(probe.during.empty());
    for (const auto& [suppressed, updating] : probe.during) {
        EXPECT_EQ(suppressed, 1);
        EXPECT_EQ(updating, 1);
    }
    EXPECT_EQ(probe.atCorrection, (std::pair<int, int>{0, 0}));
    EXPECT_EQ(route()->getSuppressPropertyDialog(), 0);
    EXPECT_EQ(route()->getUpdateMode(), 0);

    const auto made = routeSplines();
    ASSERT_EQ(made.size(), 1u);
    const sgSplineHandle& s = made.front();
    ASSERT_EQ(probe.corrected.size(), 1u);
    EXPECT_EQ(probe.corrected.front().getIndex(), s.getIndex());
    EXPECT_EQ(s.getPoints().size(), 2u);
    const std::string id = std::to_string(s.getIndex());
    EXPECT_EQ(logCount("bend radius no solution " + id), 0);
    EXPECT_EQ(logCount("bend radius corrected " + id), 1) << "the join's spline was tight";
    std::unique_ptr<gcCurve_w> curve(s.getSplineCurve());
    double r = 0;
    ASSERT_EQ(curve->findMinRadius(&r), 1);
    EXPECT_GT(r, route()->allowedBendRadius(&s, 0));
    expectTangentToLines(made);
}

TEST_F(bundleTest, JoinFreeNearEndAndJoinedAlready) {
    build(tiedNone);
    // A free point near the picked spot: a two-point spline to the far end.
    const int freeNear = point(0.3, 0.5, 0);
    const int picked = point(0.31, 0.5, 0);
    line(picked, point(0.5, 0.5, 0));
    sgSplineHandle g(sketch(), sketch()->addSpline({freeNear, b[0]}, 1));
    g.makeSelfPermanent();
    g.setTempRatsEnt(1);
    suObList list;
    list.AddTail(new sgSplineHandle(g));
    sgEntHandle p = pt(picked);
    EXPECT_EQ(rats->joinToBundle(list, &p, pt(picked).getPoint()), 1);
    list.deleteAll();
    auto made = routeSplines();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made.front().getEndPointHandle().isSame(pt(b[0])));

    // Its near end already on a spline through the picked point: joined.
    sgSplineHandle g2(sketch(), sketch()->addSpline({a[0], b[1]}, 1));
    g2.makeSelfPermanent();
    g2.setTempRatsEnt(1);
    sketch()->addSpline({a[0], picked});
    sgSplineHandle(sketch(), sketch()->slotCount(sgEntHandle::typeSpline) - 1).makeSelfPermanent();
    suObList again;
    again.AddTail(new sgSplineHandle(g2));
    EXPECT_EQ(rats->joinToBundle(again, &p, pt(a[0]).getPoint()), 0);
    again.deleteAll();
    EXPECT_EQ(route()->getUpdateMode(), 0);
}

// The bundle commands the user picks reach the auto-route command through
// the command map: the selected guidelines are merged (or joined at the
// selected point) into route splines, as one step the user can take back.
TEST_F(bundleTest, TheBundleCommandsWorkOnTheSelectionAsOneUndoStep) {
    const struct {
        const char* what;
        unsigned command;
        size_t splines;
    } cases[] = {{"merge", 37992, 5}, {"join", 37993, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        build(tiedAll);
        ASSERT_EQ(top()->attachRoutingUIMap(), 1);
        top()->getActiveRouteApp()->setActiveRoute(doc.get(), 0);
        am_GetApp()->activateDocument(top());
        if (c.command == 37992) {
            for (const sgSplineHandle& g : guidelines()) selectSegment(g);
        } else {
            // One guideline from a free point near the picked one.
            const int near = point(0.3, 0.5, 0), picked = point(0.31, 0.5, 0);
            line(picked, point(0.5, 0.5, 0));
            sgSplineHandle g(sketch(), sketch()->addSpline({near, b[0]}, 1));
            g.makeSelfPermanent();
            g.setTempRatsEnt(1);
            selectSegment(g);
            selectPoint(picked);
        }
        const std::string before = state();
        const int steps = undoSteps();
        hostLog_c::get().clear();
        PostMessageW(AfxGetMainWnd(), WM_COMMAND, c.command, 0);
        pump();
        EXPECT_TRUE(logged("command started rtuiARConversionCmd_c")) << hostLog_c::get().text();
        EXPECT_TRUE(logged("command done rtuiARConversionCmd_c"));
        EXPECT_EQ(routeSplines().size(), c.splines);
        ASSERT_EQ(undoSteps(), steps + 1);
        EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
        // Undo takes the whole bundle back.
        EXPECT_EQ(top()->getUndoStack()->pop(), 1);
        EXPECT_TRUE(routeSplines().empty());
        EXPECT_EQ(state(), before);
        startAfresh();
    }
}

// The wire merge: cable 0 guidelines are all first pairs and become one
// bundle spline between the trunk ends. The first guideline's start is the
// start side; each wire runs from its stub there to its stub on the end
// side, whichever way its own guideline was drawn.
TEST_F(bundleTest, WireMergeMakesOneBundleSpline) {
    for (bool drawnBack : {false, true}) {
        SCOPED_TRACE(drawnBack ? "second guideline drawn from the end side" : "drawn from the start side");
        build(tiedNone, drawnBack);
        wiresFromJ1ToJ2();
        const moDiscreteWire_c::bundle_s* merged = mergeAllAsWires();
        ASSERT_NE(merged, nullptr);
        const auto& bundle = *merged;
        EXPECT_EQ(bundle.wires, (std::vector<std::pair<int, int>>{{a[0], b[0]}, {a[1], b[1]}}));
        // The trunk ends lie on the groups' trunks: 8 + 4 sizes out of the
        // group points.
        expectAt(pt(bundle.trunkEnd[0]).getPoint(), {0.01, 0.02 + 0.048, 0}, "trunk end A");
        expectAt(pt(bundle.trunkEnd[1]).getPoint(), {0.01, 1 - 0.02 - 0.048, 0}, "trunk end B");
        // Every wire spline joins a stub to the trunk end on its own side.
        for (const sgSplineHandle& sp : routeSplines()) {
            if (sp.getIndex() == bundle.spline) continue;
            const mgPoint_c s = sp.getStartPointHandle().getPoint(), e = sp.getEndPointHandle().getPoint();
            EXPECT_LT(std::fabs(s.y() - e.y()), 0.5) << "a wire spline across the bundle";
        }
        startAfresh();
    }
}

// A wire of a cable from a splice, among wires that run from no splice,
// stays out of the bundle; the bundle spline made between the two trunk
// ends is then handed to the splice components. Without the splice the
// wire is one of the bundle's, and no spline is handed on.
TEST_F(bundleTest, AWireMergeWithASplicedCableHandsTheBundleSplineToTheSplices) {
    for (const bool spliced : {false, true}) {
        SCOPED_TRACE(spliced ? "a cable from a splice" : "no splice");
        build(tiedNone);
        const int splice = stub({0.5, 0.2, 0}, {0, 1, 0}, 0.004), far = stub({0.5, 1, 0}, {0, -1, 0}, 0.004);
        wiresFromJ1ToJ2({L"S1"});
        route()->setConnectorPinPoint(L"S1", L"3", splice);
        route()->setConnectorPinPoint(L"J2", L"3", far);
        route()->getDiscreteWire()->setCableOfWire(L"W3", 2);
        if (spliced) route()->getPropertySketchMap()->insertPermanentJunction(splice, L"S1")->setSplicePoint(true);
        draw({{splice, far}});
        messageBoxResponder_c::get().queueAnswer(IDYES);
        suObList sel;
        listOf(guidelines(), sel);
        EXPECT_EQ(rats->mergeToBundle(sel, 0, true), 1);
        sel.deleteAll();
        messageBoxResponder_c::get().clear();
        const moDiscreteWire_c* wires = route()->getDiscreteWire();
        ASSERT_FALSE(wires->bundles().empty());
        const moDiscreteWire_c::bundle_s& bundle = wires->bundles().front();
        std::vector<std::pair<int, int>> carried{{a[0], b[0]}, {a[1], b[1]}};
        if (!spliced) carried.push_back({splice, far});
        EXPECT_EQ(bundle.wires, carried);
        EXPECT_EQ(wires->splicesProcessedOn(), spliced ? std::vector<int>{bundle.spline} : std::vector<int>{});
        startAfresh();
    }
}

// A wire merge the user cancels at the grouping question (No to 19726), or
// that cannot group its ends at all (19795), makes nothing and loses
// nothing: the guidelines stay in the sketch to be merged again and the wire
// data keeps its cables. The question shows its text. A third guideline
// ending where no line leads on is what the grouping cannot place.
TEST_F(bundleTest, ACancelledWireMergeKeepsTheGuidelinesAndTheWireData) {
    struct {
        const char* name;
        bool one;    // one guideline alone: both ends single
        int answer;  // 0: no answer given, the box's default
        const char* box;
    } cases[] = {
        {"No to the relaxed grouping", false, IDNO,
         "message box 19726 style 0x04 answered 7: The guidelines can be grouped into two ends only by loosening "
         "the grouping rules. Continue?"},
        {"both ends single", true, 0,
         "message box 19795 style 0x30 answered 1: The guidelines cannot be grouped into two ends: at least one end "
         "needs two or more points."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(tiedNone);
        wiresFromJ1ToJ2();
        if (!c.one) {
            // A third guideline to a stub whose line then goes: its end is
            // left where no line leads on.
            const int loose = stub({0.5, 0.5, 0}, {0, 1, 0});
            draw({{a[0], loose}});
            sgEntHandle(sketch(), stubLine[loose], sgEntHandle::typeLine).doDelete();
        }
        const std::vector<sgSplineHandle> before = guidelines();
        ASSERT_EQ(before.size(), c.one ? 2u : 3u);
        const std::string drawn = hostRouting_c::describeSketch(*sketch(), true);
        const moDiscreteWire_c::cableIdMap_t cables = route()->getDiscreteWire()->getCableIdToStubEndPointIndexMap();
        ASSERT_FALSE(cables.empty());
        hostLog_c::get().clear();
        if (c.answer) messageBoxResponder_c::get().queueAnswer(c.answer);
        suObList sel;
        if (c.one) sel.AddTail(new sgSplineHandle(before.front()));
        else listOf(before, sel);
        EXPECT_EQ(rats->mergeToBundle(sel, 0, true), 1);
        sel.deleteAll();
        messageBoxResponder_c::get().clear();
        EXPECT_TRUE(logged(c.box)) << log().text();
        EXPECT_EQ(logCount("message box"), 1);
        EXPECT_EQ(guidelines().size(), before.size());
        EXPECT_EQ(hostRouting_c::describeSketch(*sketch(), true), drawn);
        EXPECT_TRUE(route()->getDiscreteWire()->bundles().empty());
        EXPECT_EQ(logCount("discrete wires created"), 0);
        EXPECT_EQ(route()->getDiscreteWire()->getCableIdToStubEndPointIndexMap(), cables);
        startAfresh();
    }
}

// Guidelines that no wire of the route's wire data joins make no bundle and
// still go. A route without wire data (not electrical) has no wires to merge
// them into: its guidelines stay as they were drawn.
TEST_F(bundleTest, WireMergeWithoutMatchingWires) {
    for (int type : {moRouteElectrical, moRouteTubing}) {
        const bool wires = type == moRouteElectrical;
        SCOPED_TRACE(wires ? "no wire joins them" : "no wire data");
        open(type);
        const int s = stub({0, 0, 0}, {0, 1, 0}), e = stub({0, 1, 0}, {0, -1, 0});
        draw({{s, e}});
        ASSERT_EQ(guidelines().size(), 1u);
        suObList sel;
        listOf(guidelines(), sel);
        EXPECT_EQ(rats->mergeToBundle(sel, 0, true), 1);
        EXPECT_TRUE(sel.IsEmpty());
        sel.deleteAll();
        EXPECT_EQ(guidelines().size(), wires ? 0u : 1u);
        EXPECT_EQ(logCount("discrete wires created"), 0);
        const moDiscreteWire_c* data = route()->getDiscreteWire();
        EXPECT_EQ(data != nullptr, wires);
        EXPECT_TRUE(!data || data->bundles().empty());
        startAfresh();
    }
}

// Wires that all run from splices are merged one splice at a time, and
// each splice's wires make their own bundle: a merge keeps only its own
// wires for the creation, and the next splice's merge still finds its
// wires. Two splices with two wires each give two bundles, and every
// guideline goes.
TEST_F(bundleTest, WireMergeRunsOncePerSplice) {
    open(moRouteElectrical);
    const int s1 = stub({0, 0, 0}, {0, 1, 0}, 0.004), s2 = stub({1, 0, 0}, {0, 1, 0}, 0.004);
    const int far[4] = {stub({0, 1, 0}, {0, -1, 0}, 0.004), stub({0.02, 1, 0}, {0, -1, 0}, 0.004),
                        stub({1, 1, 0}, {0, -1, 0}, 0.004), stub({1.02, 1, 0}, {0, -1, 0}, 0.004)};
    draw({{s1, far[0]}, {s1, far[1]}, {s2, far[2]}, {s2, far[3]}});
    // W1, W2 from splice S1 and W3, W4 from S2, each to a pin of J2.
    auto* list = new fromToWireList_t;
    for (int i = 0; i < 4; ++i) {
        auto* w = new fromToData_c;
        w->wireName = CString(L"W") + CString(std::to_wstring(i + 1));
        w->fromRef = i < 2 ? L"S1" : L"S2", w->toRef = L"J2";
        w->fromPin = CString(std::to_wstring(i % 2 + 1));
        w->toPin = CString(std::to_wstring(i + 1));
        list->Add(w);
    }
    route()->setWireList(list, 1);
    for (int i = 0; i < 4; ++i) {
        route()->setConnectorPinPoint(i < 2 ? L"S1" : L"S2", CString(std::to_wstring(i % 2 + 1)), i < 2 ? s1 : s2);
        route()->setConnectorPinPoint(L"J2", CString(std::to_wstring(i + 1)), far[i]);
    }
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    map->insertPermanentJunction(s1, CString(L"S1"))->setSplicePoint(true);
    map->insertPermanentJunction(s2, CString(L"S2"))->setSplicePoint(true);
    hostLog_c::get().clear();
    for (int i = 0; i < 2; ++i) messageBoxResponder_c::get().queueAnswer(IDYES);
    suObList sel;
    listOf(guidelines(), sel);
    EXPECT_EQ(rats->mergeToBundle(sel, 0, true), 1);
    EXPECT_TRUE(sel.IsEmpty());
    sel.deleteAll();
    messageBoxResponder_c::get().clear();
    EXPECT_EQ(logCount("message box 19795"), 0);
    EXPECT_EQ(logCount("discrete wires created 2 on spline"), 2);
    const auto& bundles = route()->getDiscreteWire()->bundles();
    ASSERT_EQ(bundles.size(), 2u);
    std::vector<std::vector<std::pair<int, int>>> carried;
    for (const auto& b : bundles) {
        auto w = b.wires;
        std::sort(w.begin(), w.end());
        carried.push_back(w);
    }
    std::sort(carried.begin(), carried.end());
    EXPECT_EQ(carried, (std::vector<std::vector<std::pair<int, int>>>{{{s1, far[0]}, {s1, far[1]}},
                                                                      {{s2, far[2]}, {s2, far[3]}}}));
    EXPECT_TRUE(guidelines().empty());
}

// The wire merge looks beyond each end: one side's stubs lead to a clip
// whose other line is a line of a bundle of discrete wires. The lines at the
// clip reach the route model with the bundle, and 48684 asks whether that
// side is routed from them: Yes marks the side and starts its trunk from the
// clip's far points, No leaves both sides plain, their trunks from the stubs
// as without the clip.
TEST_F(bundleTest, WireMergeLooksBeyondTheFittingsAtItsEnds) {
    const struct {
        const char* what;
        bool endSide;
        int answer;
    } cases[] = {
        {"end side, Yes", true, IDYES},
        {"end side, No", true, IDNO},
        {"start side, Yes", false, IDYES},
        {"start side, No", false, IDNO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        build(tiedNone);
        wiresFromJ1ToJ2();
        // The clip at the connection end of the side's first stub, a bundle
        // line beyond.
        const int at = c.endSide ? b[0] : a[0];
        const sgLineHandle stub0(sketch(), stubLine[at]);
        const int clipPoint = stub0.getStartPointHandle().isSame(pt(at)) ? stub0.getEndPointHandle().getIndex()
                                                                         : stub0.getStartPointHandle().getIndex();
        auto* clipComp = new moComponent_c(CString(L"Clip1"), CString(L"C:\\library\\clip.qmlprt"));
        owned.emplace_back(clipComp);
        auto* clip = new moFabRouteFittingRef_c(route(), clipComp);
        clip->setHandle(new sgEntHandle(sketch(), clipPoint, sgEntHandle::typePoint));
        route()->addFitting(clip);
        const int beyond = line(clipPoint, point(0, c.endSide ? 1.3 : -0.3, 0));
        route()->getDiscreteWire()->addLineBundle({beyond});

        messageBoxResponder_c::get().queueAnswer(c.answer);
        const int asked = logCount("message box 48684");
        suObList sel;
        listOf(guidelines(), sel);
        EXPECT_EQ(rats->mergeToBundle(sel, 0, true), 1);
        sel.deleteAll();
        messageBoxResponder_c::get().clear();
        EXPECT_EQ(logCount("message box 48684") - asked, 1);
        ASSERT_EQ(route()->getDiscreteWire()->bundles().size(), 1u);
        const auto& bundle = route()->getDiscreteWire()->bundles().front();
        EXPECT_EQ(bundle.wires, (std::vector<std::pair<int, int>>{{a[0], b[0]}, {a[1], b[1]}}));
        // Nothing beyond the plain side; the clip's two lines at the other,
        // the stub's first as the clip's lines come.
        const int first = std::min(stubLine[at], beyond), second = std::max(stubLine[at], beyond);
        const std::string clipLines = std::to_string(first) + "," + std::to_string(second);
        const bool yes = c.answer == IDYES;
        EXPECT_TRUE(logged("discrete wire ends on spline " + std::to_string(bundle.spline) + ": fitting lines " +
                           (c.endSide ? "none | " + clipLines : clipLines + " | none") + ", splice " +
                           (yes && !c.endSide ? "1 " : "0 ") + (yes && c.endSide ? "1" : "0")))
            << log().text();
        // A plain side's trunk ends 8 + 4 sizes out of its stubs' centre; a
        // side routed from the clip's far points has its trunk end out there,
        // beyond the clip.
        const mgPoint_c plain[2] = {{0.01, 0.02 + 0.048, 0}, {0.01, 1 - 0.02 - 0.048, 0}};
        for (int side = 0; side < 2; ++side) {
            const mgPoint_c end = pt(bundle.trunkEnd[side]).getPoint();
            if (yes && side == (c.endSide ? 1 : 0))
                EXPECT_GT(side ? end.y() : -end.y(), side ? 1.05 : 0.05) << "trunk end " << side;
            else expectAt(end, plain[side], side ? "trunk end B" : "trunk end A");
        }
        startAfresh();
    }
}

// A cable with three stub ends: its first guideline goes into the bundle,
// the later one is a stub routed to the bundle's ends. With a pin of its own
// the later stub joins the bundle at both ends; sharing the first wire's pin,
// only its other end is routed (from the bundle end away from the shared
// pin). Every new spline meets its stub line and the bundle tangentially,
// every recorded relation holds, the passing fixed relation is gone, and
// undo gives the sketch back.
TEST_F(bundleTest, WireMergeRoutesTheLaterStubsOfACable) {
    struct {
        const char* name;
        bool sharedPin;
        size_t stubsRouted;  // splines from the trunk ends to the later stub
    } cases[] = {
        {"own pin: routed at both trunk ends", false, 2},
        {"shared pin: routed at the far trunk end", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(moRouteElectrical);
        const int j1a = stub({0, 0, 0}, {0, 1, 0}, 0.004), j1b = stub({0.02, 0, 0}, {0, 1, 0}, 0.004);
        const int j2 = stub({0.02, 1, 0}, {0, -1, 0}, 0.004), j3 = stub({0, 1, 0}, {0, -1, 0}, 0.004);
        const int secondFrom = c.sharedPin ? j1a : j1b;
        auto* list = new fromToWireList_t;
        for (auto [name, fromPin] : {std::pair{L"W1", L"1"}, std::pair{L"W2", c.sharedPin ? L"1" : L"2"}}) {
            auto* w = new fromToData_c;
            w->wireName = name;
            w->fromRef = L"J1", w->fromPin = fromPin;
            w->toRef = list->GetSize() ? L"J3" : L"J2", w->toPin = L"1";
            list->Add(w);
        }
        route()->setWireList(list, 1);
        route()->setConnectorPinPoint(L"J1", L"1", j1a);
        route()->setConnectorPinPoint(L"J1", L"2", j1b);
        route()->setConnectorPinPoint(L"J2", L"1", j2);
        route()->setConnectorPinPoint(L"J3", L"1", j3);
        route()->getDiscreteWire()->setCableOfWire(L"W1", 1);
        route()->getDiscreteWire()->setCableOfWire(L"W2", 1);
        // The longest guideline leads the merge: W1 runs askew, so it does.
        draw({{j1a, j2}, {secondFrom, j3}});
        const std::string before = hostRouting_c::describeSketch(*sketch());
        skUndoObject undo(top(), sketch(), L"merge", 0, nullptr, 0);

        const moDiscreteWire_c::bundle_s* merged = mergeAllAsWires();
        ASSERT_NE(merged, nullptr);
        const auto& bundle = *merged;
        // W1 is the bundle's one wire: it is the cable's first guideline.
        EXPECT_EQ(bundle.wires, (std::vector<std::pair<int, int>>{{j1a, j2}}));
        const int trunkA = bundle.trunkEnd[0], trunkB = bundle.trunkEnd[1];

        // The later stub's ends: each reached by a spline from a trunk end.
        size_t routed = 0;
        for (const sgSplineHandle& s : routeSplines()) {
            const int from = s.getStartPointHandle().getIndex(), to = s.getEndPointHandle().getIndex();
            if ((from == trunkA && to == j1b) || (from == trunkB && to == j3)) ++routed;
        }
        EXPECT_EQ(routed, c.stubsRouted);
        expectTangentToLines(routeSplines());
        EXPECT_EQ(checkRecordedRelations(*sketch(), 1e-9), "");
        for (const sgSplineHandle& s : routeSplines())
            EXPECT_LT(sketch()->findConstraint(sgConstraintFixed, &s), 0) << "spline " << s.getIndex() << " held";
        // Every spline at a trunk end goes on along the bundle there.
        for (int end : {trunkA, trunkB}) {
            suDynamicArray<sgEntHandle> at;
            pt(end).getEntitiesUsingPoint(sgEntHandle::typeSpline, 0, nullptr, &at);
            // A shared pin is the bundle's start itself: the bundle alone there.
            EXPECT_GE(at.count(), c.sharedPin && end == trunkA ? 1 : 2) << "trunk end " << end;
            const mgVector_c along = sgSplineHandle(sketch(), bundle.spline).getDirectionAtEnd(end == trunkA ? 0 : 1);
            for (const sgEntHandle& e : at) {
                sgSplineHandle s(e);
                const int which = s.getStartPointHandle().getIndex() == end ? 0 : 1;
                EXPECT_TRUE(s.getDirectionAtEnd(which).isParallelTo(along)) << "spline " << s.getIndex();
            }
        }

        EXPECT_EQ(undo.undo(), 1);
        EXPECT_EQ(hostRouting_c::describeSketch(*sketch()), before);
        startAfresh();
    }
}

// Conversion modes: from-to kind by route type, sub-type and check box
// 7345, once per guideline; the P&ID kind once with all of them.
TEST_F(guidelinesTest, ConvertModesFollowTypeAndCheckBox) {
    open(moRouteElectrical);
    uiDvePage_c page(7263, L"qmlroutingdve", top(), nullptr);
    struct {
        const char* name;
        bool withPage;
        int checked;
        int subType;
        const char* modes;
    } cases[] = {
        {"no page", false, 0, moRouteSubTypePlain, "auto route modes 2 1 3"},
        {"no page, conduit", false, 0, moRouteSubTypeConduit, "auto route modes 1 3"},
        {"page, box clear", true, 0, moRouteSubTypePlain, "auto route modes 2"},
        {"page, box checked", true, 1, moRouteSubTypePlain, "auto route modes 1 3"},
        {"page, box clear, conduit", true, 0, moRouteSubTypeConduit, "auto route modes 1 3"},
    };
    double y = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Routing a guideline deletes it: each case draws its own.
        rats->deleteGuidelines();
        draw({{stub({0, y, 0}, {1, 0, 0}), stub({1, y + 0.3, 0}, {-1, 0, 0})}});
        y += 1;
        route()->setRouteSubType(c.subType);
        page.CheckDlgButton(7345, c.checked);
        rtuiFromToGuidelines_c kind(top(), doc.get(), c.withPage ? &page : nullptr, &options);
        suObList list;
        listOf(guidelines(), list);
        hostLog_c::get().clear();
        // Without a running auto-route command nothing is routed.
        EXPECT_EQ(kind.convertToRoute(list, 0), 1);
        EXPECT_EQ(logCount("auto route modes"), 0);
        auto* running = new rtuiARConversionCmd_c(top(), doc.get(), nullptr, nullptr);
        ASSERT_EQ(running->run(), 1);
        EXPECT_EQ(kind.convertToRoute(list, 0), 1);
        EXPECT_TRUE(logged(c.modes));
        list.deleteAll();
        if (uiBaseCommand_c* still = uiCommandManager_c::get().getRunningCommand()) still->abort();
        top()->getUndoStack()->clear();
    }
}

// Showing P&ID guidelines gives the route document the document that holds
// the edited route as its parent.
TEST_F(guidelinesTest, PnIDShowGivesTheRouteDocumentItsParent) {
    open(moRoutePiping);
    doc->setParentDoc(nullptr);
    rats->showGuidelines();
    EXPECT_EQ(doc->getParentDoc(), top());
    // A route assembly that is no longer edited in place has no document to
    // rebuild in: the show stops there.
    ASSERT_EQ(top()->getEditTargetModel(), routeAssembly());
    routeAssembly()->setEditedInPlace(0);
    doc->setParentDoc(nullptr);
    hostLog_c::get().clear();
    rats->showGuidelines();
    EXPECT_EQ(doc->getParentDoc(), nullptr);
    routeAssembly()->setEditedInPlace(1);
}

// The P&ID show places the components its lines name on the route, taken
// from the active assembly only when its component names changed since they
// were last handed over: with the names as handed over nothing is placed;
// once a component joins the assembly, the named valve (in the route) is
// placed and the names count as handed over again.
TEST_F(guidelinesTest, PnIDShowPlacesNamedComponentsOnceTheAssemblysNamesChanged) {
    open(moRoutePiping);
    auto* part = new moModel_c(moModel_c::kindPart);
    auto* cp = new moConnectionPoint_c(L"CPoint1", mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1), 0.0603, moRoutePiping);
    part->addConnectionPoint(cp);
    auto* valve = new moComponent_c(L"V1", L"C:\\library\\valve.qmlprt");
    valve->setModel(part);
    routeAssembly()->addComponent(valve);
    pipeLineData_c lines;
    lines.inlineLines.push_back({L"V1", L"CPoint1", L"V1", L""});
    route()->setPnIDPipeLine(lines);
    uiRefNameData_c* names = uiRefNameData_c::of(top());
    ASSERT_NE(names, nullptr);
    names->clearChanged();
    auto placed = [&] {
        suObArray& con = route()->getSkConArray();
        for (int i = 0; i < con.GetSize(); ++i)
            if (auto* o = con.GetAt(i); o && o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)) &&
                                        static_cast<moFabRouteInLineFittingRef_c*>(o)->getComponent() == valve)
                return true;
        return false;
    };

    rats->showGuidelines();
    EXPECT_FALSE(placed());
    auto* flange = new moComponent_c(L"F1", L"C:\\library\\flange.qmlprt");
    flange->setModel(new moModel_c(moModel_c::kindPart));
    top()->getModel()->addComponent(flange);
    EXPECT_EQ(names->isChanged(), 1);
    rats->showGuidelines();
    EXPECT_TRUE(placed());
    EXPECT_EQ(names->isChanged(), 0);
}

// Without a running auto-route command the P&ID task pane, when it is
// shown, takes the conversion over: it is handed the active assembly's model
// and nothing is routed. With the command, the route's modes are routed.
TEST_F(guidelinesTest, PnIDConvertModes) {
    open(moRoutePiping);
    draw({{stub({0, 0, 0}, {1, 0, 0}), stub({1, 0.3, 0}, {-1, 0, 0})}});
    suObList list;
    listOf(guidelines(), list);
    CAmApp* app = am_GetApp();
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "P&ID tab shown" : "no P&ID tab");
        if (shown) app->createPnIDTab();
        const int refreshes = app->pnidTabRefreshes();
        EXPECT_EQ(rats->convertToRoute(list, moRoutePiping), 1);
        EXPECT_EQ(app->pnidTabRefreshes(), refreshes + (shown ? 1 : 0));
        if (shown) { EXPECT_EQ(app->pnidTabModel(), static_cast<const void*>(top()->getModel())); }
        EXPECT_FALSE(logged("auto route modes"));
        EXPECT_EQ(guidelines().size(), 1u);
    }
    app->destroyPnIDTab();
    auto* running = new rtuiARConversionCmd_c(top(), doc.get(), nullptr, nullptr);
    ASSERT_EQ(running->run(), 1);
    rats->convertToRoute(list, moRoutePiping);
    EXPECT_TRUE(logged("auto route modes 1 3"));
    list.deleteAll();
    if (uiBaseCommand_c* still = uiCommandManager_c::get().getRunningCommand()) still->abort();
}

// Converting tubing asks for a flexible route first when the line at either
// end of a guideline is flexible; the property of each end is read only
// where its line is the one route entity there. Piping never routes
// flexibly.
TEST_F(guidelinesTest, PnIDConvertOfTubingTriesFlexibleFirst) {
    const struct {
        const char* what;
        int routeType;
        bool flexibleEnd, secondLineAtEnd;
        const char* modes;
    } cases[] = {
        {"tubing, a flexible end", moRouteTubing, true, false, "auto route modes 2 1 3"},
        {"tubing, no flexible end", moRouteTubing, false, false, "auto route modes 1 3"},
        {"tubing, flexible end among two lines", moRouteTubing, true, true, "auto route modes 1 3"},
        {"piping, a flexible end", moRoutePiping, true, false, "auto route modes 1 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.routeType);
        const int a = stub({0, 0, 0}, {1, 0, 0}, 0.0127), b = stub({1, 0.3, 0}, {-1, 0, 0}, 0.0127);
        draw({{a, b}});
        lineProperty(stubLine[b], 77, 0.0127, 0.05)->setFlexible(c.flexibleEnd ? 1 : 0);
        if (c.secondLineAtEnd) line(b, point(1, 1, 0));
        suObList list;
        listOf(guidelines(), list);
        ASSERT_EQ(list.GetCount(), 1);
        auto* running = new rtuiARConversionCmd_c(top(), doc.get(), nullptr, nullptr);
        ASSERT_EQ(running->run(), 1);
        hostLog_c::get().clear();
        rats->convertToRoute(list, c.routeType);
        EXPECT_TRUE(logged(c.modes)) << log().text();
        list.deleteAll();
        if (uiBaseCommand_c* still = uiCommandManager_c::get().getRunningCommand()) still->abort();
        startAfresh();
    }
}
}  // namespace

// Beyond an end group whose stubs lead to a splice, where every guideline
// touches a splice too, only the lines at the splice that lead on to a
// guideline's end count as its fitting lines; where a guideline touches no
// splice, every line at the fitting counts.
TEST_F(bundleTest, AllSpliceEndsTakeOnlyTheFittingLinesThatMeetAGuideline) {
    for (bool allSplice : {true, false}) {
        SCOPED_TRACE(allSplice ? "every guideline at a splice" : "a guideline away from splices");
        open(moRouteElectrical);
        const int g = point(0, 0, 0), f = point(0, 1, 0), x = point(1, 1, 0), y = point(-1, 1, 0);
        const int fromGroup = line(g, f), toGuideline = line(f, x), elsewhere = line(f, y);
        auto* spliceComp = new moComponent_c(CString(L"Splice1"), CString(L"C:\\library\\splice.qmlprt"));
        owned.emplace_back(spliceComp);
        auto* splice = new moFabRouteFittingRef_c(route(), spliceComp);
        splice->setHandle(new sgEntHandle(sketch(), f, sgEntHandle::typePoint));
        route()->addFitting(splice);
        moPropertySketchMap_c* map = route()->getPropertySketchMap();
        map->insertPermanentJunction(f, CString(L"SP1"))->setSplicePoint(true);
        if (allSplice) map->insertPermanentJunction(x, CString(L"SP2"))->setSplicePoint(true);
        suObList guides;
        guides.AddTail(new sgSplineHandle(sketch(), sketch()->addSpline({x, point(1.5, 2, 0), point(1, 3, 0)}, 0)));
        std::vector<sgPointHandle*> group{new sgPointHandle(pt(g))}, beyond;
        suObList lines;
        rats->collectFittingSegments(guides, group, beyond, lines);
        std::set<int> got, ends;
        for (POSITION pos = lines.GetHeadPosition(); pos;)
            got.insert(static_cast<sgEntHandle*>(lines.GetNext(pos))->getIndex());
        for (const sgPointHandle* p : beyond) ends.insert(p->getIndex());
        EXPECT_EQ(got, (allSplice ? std::set<int>{toGuideline} : std::set<int>{fromGroup, toGuideline, elsewhere}));
        EXPECT_EQ(ends, (allSplice ? std::set<int>{x} : std::set<int>{g, x, y}));
        lines.deleteAll();
        guides.deleteAll();
        for (auto* p : group) delete p;
        for (auto* p : beyond) delete p;
        startAfresh();
    }
}
