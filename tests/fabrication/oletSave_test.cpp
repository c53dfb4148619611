// An olet keeps the run line it sits on through save and reopen, so that a
// slope applied to the reopened run still carries it; bad olet data in a
// file is refused with the reason.
#include "fabrication/pipeSlopeFixture.h"
#include "model/documentReader.h"
#include "model/documentWriter.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabRouteInLineOLetFittingRef.h"
#include "win/files.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

const wchar_t kRouteFile[] = L"C:\\plant\\route1.qmlasm";

class oletSave : public pipeSlopeFixture {
protected:
    // A two-line run, an olet on the second line standing on a branch stub
    // and one at the joint tied to no line; saved. With `holdSecond` the
    // route holds back the second olet's updates.
    void buildAndSave(bool holdSecond = false) {
        buildRun(2, 2.0);
        base = point(3.0, 0.06, 0);
        line(base, point(3.0, 0.5, 0));
        const sgLineHandle on = L(lines[1]);
        route()->addFitting(
            new moFabRouteInLineOLetFittingRef_c(route(), component(L"OLET"), P(base), &on, nullptr, nullptr, kView));
        oletAt(pts[1], L"OLET2");
        // An olet that is a component of the assembly above is kept by its
        // reference there; the route file alone still opens. Its part is an
        // olet whose route point (on the header) sits on the second line.
        writeFile(L"C:\\plant\\OLET3.qmlprt", R"({"type":"part","customProperties":{"RouteComponentType":"Olet"},)"
                                              R"("routePoints":[{"name":"RoutePoint1","position":[0,0,0]}]})");
        auto* above = new moComponent_c(L"OLET3", L"C:\\plant\\OLET3.qmlprt");
        mgXform_c onRun;
        onRun.setTranslation(P(pts[2]).getPoint().asVector());
        above->setTransform(onRun);
        topModel()->addComponent(above);
        route()->addFitting(
            new moFabRouteInLineOLetFittingRef_c(route(), above, P(pts[2]), &on, nullptr, nullptr, mgXform_c()));
        if (holdSecond) {
            std::vector<moFabRouteFittingRef_c*> fittings;
            route()->getAllFittings(&fittings);
            for (moFabRouteFittingRef_c* f : fittings)
                if (f->getComponent() && f->getComponent()->name() == CString(L"OLET2")) {
                    route()->addOletToSuppressFittings(f);
                    f->setRealignDoneAtOnce(1);
                }
            ASSERT_EQ(route()->getSuppressedOlets().size(), 1u);
        }
        ASSERT_EQ(top()->save(), 1);
        ASSERT_TRUE(readFileBytes(kRouteFile, saved));
    }
    // The olets of a route: component name to run line index (-1: none).
    static std::map<std::string, int> oletsOf(moFabricatedRoute_c* r) {
        std::map<std::string, int> out;
        std::vector<moFabRouteFittingRef_c*> fittings;
        r->getAllFittings(&fittings);
        for (moFabRouteFittingRef_c* f : fittings)
            if (f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineOLetFittingRef_c))) {
                const sgEntHandle* on = static_cast<moFabRouteInLineOLetFittingRef_c*>(f)->getLineHandle();
                out[toUtf8(f->getComponent()->name().str())] = on ? on->getIndex() : -1;
            }
        return out;
    }
    // The view the olet was dropped in: turned about Z, moved off the origin.
    const mgXform_c kView{mgVector_c(0, -1, 0), mgVector_c(1, 0, 0), mgVector_c(0, 0, 1), mgVector_c(0.25, -1.5, 3)};
    int base = -1;
    std::string saved;
};

const mgXform_c* viewOf(moFabricatedRoute_c* r, const char* name) {
    std::vector<moFabRouteFittingRef_c*> fittings;
    r->getAllFittings(&fittings);
    for (moFabRouteFittingRef_c* f : fittings)
        if (f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineOLetFittingRef_c)) &&
            toUtf8(f->getComponent()->name().str()) == name)
            return &static_cast<moFabRouteInLineOLetFittingRef_c*>(f)->getViewXform();
    return nullptr;
}

TEST_F(oletSave, AnOletKeepsItsRunLineAndASlopeAfterReopenStillMovesIt) {
    buildAndSave();
    docData_s d;
    std::string why;
    ASSERT_TRUE(loadDocumentFile(kRouteFile, &d, &why, 0)) << why;
    std::unique_ptr<moModel_c> model(d.model);
    moFabricatedRoute_c* again = static_cast<moRouteAssembly_c*>(model.get())->getRoute();
    const std::map<std::string, int> expected = {{"OLET", lines[1]}, {"OLET2", -1}};
    EXPECT_EQ(oletsOf(again), expected);
    // Each keeps the view it was dropped in.
    ASSERT_NE(viewOf(again, "OLET"), nullptr);
    EXPECT_TRUE(viewOf(again, "OLET")->equals(kView, 1e-12));
    EXPECT_TRUE(viewOf(again, "OLET2")->isIdentity(0.0));
    // Opened and saved again, the file is the same.
    EXPECT_EQ(documentBytes(d, kRouteFile), saved);

    // Sloping the reopened run line moves the olet onto the sloped piece.
    sgSketch* sk = again->getRouteSketch();
    suObList none;
    pipeSlopeHelper_c slope(top(), again, sgLineHandle(sk, lines[1]), sgLineHandle(sk, lines[0]), none, nullptr,
                            sgPointHandle(), sgPointHandle(), sgPointHandle(), sgPointHandle(), sgLineHandle(),
                            sgLineHandle(), sgLineHandle(), sgLineHandle(), 1.0, 100.0, CString(L"1:100"));
    slope.moveOletFittings(1);
    EXPECT_EQ(oletsOf(again)["OLET"], lines[0]);
    EXPECT_EQ(oletsOf(again)["OLET2"], -1);
}

// Opened from the assembly above, an olet of that assembly is an olet again,
// on the route line its route point lies on.
TEST_F(oletSave, AnOletOfTheAssemblyAboveReopensAsAnOlet) {
    buildAndSave();
    docData_s d;
    std::string why;
    ASSERT_TRUE(loadDocumentFile(L"C:\\plant\\top.qmlasm", &d, &why, 0)) << why;
    std::unique_ptr<moModel_c> model(d.model);
    moFabricatedRoute_c* again = nullptr;
    for (moComponent_c* c : model->getComponents())
        if (isRouteAssembly(c->getModel(0))) again = static_cast<moRouteAssembly_c*>(c->getModel(0))->getRoute();
    ASSERT_NE(again, nullptr);
    const std::map<std::string, int> expected = {{"OLET", lines[1]}, {"OLET2", -1}, {"OLET3", lines[1]}};
    EXPECT_EQ(oletsOf(again), expected);
}

// The olets whose updates the route holds back are still held back after
// a reopen, one realigned at once is still realigned at once, and the file
// is written the same again.
TEST_F(oletSave, AnOletTheRouteHoldsBackIsHeldBackAfterAReopen) {
    buildAndSave(true);
    docData_s d;
    std::string why;
    ASSERT_TRUE(loadDocumentFile(kRouteFile, &d, &why, 0)) << why;
    std::unique_ptr<moModel_c> model(d.model);
    moFabricatedRoute_c* again = static_cast<moRouteAssembly_c*>(model.get())->getRoute();
    std::vector<std::string> held;
    for (const moFabRouteCompFactory_c* f : again->getSuppressedOlets())
        held.push_back(toUtf8(f->getComponent()->name().str()));
    EXPECT_EQ(held, std::vector<std::string>{"OLET2"});
    std::vector<moFabRouteFittingRef_c*> fittings;
    again->getAllFittings(&fittings);
    std::map<std::string, int> atOnce;
    for (moFabRouteFittingRef_c* f : fittings) {
        int v = -1;
        f->getRealignInfo(f->getComponent(), &v, nullptr, nullptr);
        atOnce[toUtf8(f->getComponent()->name().str())] = v;
    }
    EXPECT_EQ(atOnce["OLET2"], 1);
    EXPECT_EQ(atOnce["OLET"], 0);
    EXPECT_EQ(documentBytes(d, kRouteFile), saved);
}

TEST_F(oletSave, BadOletDataIsRefusedWithItsReason) {
    buildAndSave();
    const nlohmann::json good = nlohmann::json::parse(saved);
    ASSERT_TRUE(good.contains("olets"));
    const std::string B = std::to_string(base), J = std::to_string(pts[1]), F = std::to_string(pts[0]);
    auto olet = [](const std::string& fields) { return "[{" + fields + "}]"; };
    const struct {
        std::string olets, reason;
    } cases[] = {
        {olet(R"("component":"OLET","point":)" + B + R"(,"line":)" + std::to_string(lines[0])), ""},
        {"{}", "olets: \"olets\" must be a list of at most one olet a sketch point"},
        {"[5]", "olets: an olet needs its \"component\""},
        {olet(R"("point":)" + B), "olets: an olet needs its \"component\""},
        {olet(R"("component":")" + std::string(300, 'x') + R"(","point":)" + B),
         "olets: an olet needs its \"component\""},
        {olet(R"("component":"OLET")"), "olets: an olet names no sketch point"},
        {olet(R"("component":"OLET","point":-1)"), "olets: an olet names no sketch point"},
        {olet(R"("component":"OLET","point":9999)"), "olets: an olet names no sketch point"},
        {olet(R"("component":"OLET","point":1.5)"), "olets: an olet names no sketch point"},
        {olet(R"("component":"OLET","point":)" + B + R"(,"line":9999)"), "olets: an olet names no route line"},
        {olet(R"("component":"OLET","point":)" + B + R"(,"line":"run")"), "olets: an olet names no route line"},
        {olet(R"("component":"NOPE","point":)" + B), "olets: no fitting of the route is the olet at point " + B},
        {olet(R"("component":"OLET","point":)" + J), "olets: no fitting of the route is the olet at point " + J},
        // The flange at the start is no in-line fitting.
        {olet(R"("component":"FLG","point":)" + F), "olets: no fitting of the route is the olet at point " + F},
        {olet(R"("component":"OLET","point":)" + B + R"(,"view":[1,0,0])"),
         "olets: an olet's \"view\" must be twelve numbers in range"},
        {olet(R"("component":"OLET","point":)" + B + R"(,"view":[1,0,0,0,1,0,0,0,1,0,0,1e12])"),
         "olets: an olet's \"view\" must be twelve numbers in range"},
        {olet(R"("component":"OLET","point":)" + B + R"(,"suppressed":2)"),
         "olets: an olet's \"suppressed\" must be 0 or 1"},
        {R"([{"component":"OLET","point":)" + B + R"(},{"component":"OLET","point":)" + B + "}]",
         "olets: two olets at point " + B},
    };
    for (const auto& c : cases) {
        nlohmann::json j = good;
        j["olets"] = nlohmann::json::parse(c.olets);
        writeFile(kRouteFile, j.dump());
        docData_s d;
        std::string why;
        const bool ok = loadDocumentFile(kRouteFile, &d, &why, 0);
        std::unique_ptr<moModel_c> model(d.model);
        EXPECT_EQ(ok, c.reason.empty()) << c.olets;
        EXPECT_EQ(why, c.reason) << c.olets;
        if (ok) {
            const std::map<std::string, int> expected = {{"OLET", lines[0]}};
            EXPECT_EQ(oletsOf(static_cast<moRouteAssembly_c*>(model.get())->getRoute()), expected);
        }
    }
}

}  // namespace
