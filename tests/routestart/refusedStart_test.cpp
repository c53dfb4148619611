// A route start the route document refuses changes nothing: the host's drop
// that placed the route sub-assembly, moved the component into it and made
// its route document the active route is taken back whole.
#include "app/uiEnvironment.h"
#include "log/hostLog.h"
#include "model/moConnectionPoint.h"
#include "routestart/routeStartFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct refusedStart_s {
    const char* what;
    double bendRadius;
    int routeCompType;    // -1: the host's own classification
    const char* message;  // the refusal's box, or null when it shows none
};

void PrintTo(const refusedStart_s& c, std::ostream* os) {
    *os << c.what;
}

class refusedStartTest : public routeStartFixture, public ::testing::WithParamInterface<refusedStart_s> {
protected:
    // The tube connector pair: two 12L connectors (12 mm tube, minimum bend
    // radius 30 mm in the library's tube part), the tube part the routes'.
    void openConnectorPair() {
        ASSERT_GE(startAddin(), 0);
        writeFile(L"C:\\plant\\connectors.qmlasm",
                  R"({"type":"assembly","title":"Connectors","components":[)"
                  R"({"name":"ConnectorA","file":"C:\\library\\tubing\\fittings\\straight male connector 12L.qmlprt"},)"
                  R"({"name":"ConnectorB","file":"C:\\library\\tubing\\fittings\\straight male connector 12L.qmlprt",)"
                  R"("transform":{"rotation":[[1,0,0],[0,-1,0],[0,0,-1]],"translation":[0.25,0.15,0.5]}}]})");
        uiModelDoc_c* doc = open(L"C:\\plant\\connectors.qmlasm");
        ASSERT_NE(doc, nullptr);
        m_top = static_cast<uiAssemblyDoc_c*>(doc);
        uiAssemblyDoc_c::getOrSetTop(nullptr, m_top, 0);
        uiEnvironment_c::get()->setRoutePipeName(
            CString(L"C:\\library\\tubing\\tubes\\precision steel tube EN 10305-4.qmlprt"));
    }

    // What a user could tell apart: the assembly's components in order with
    // their places, the edit target, the active route, routing, the undo
    // list, the digests of what a save writes, and the plant's files.
    struct state_s {
        std::vector<std::string> comps;
        std::string target, records;
        uiAssemblyDoc_c* active = nullptr;
        int routing = 0, steps = 0;
        std::map<std::string, std::string> files;
        bool operator==(const state_s&) const = default;
    };
    state_s state() {
        state_s s;
        for (moComponent_c* c : top()->getModel()->getComponents()) {
            std::ostringstream t;
            const mgPoint_c at = c->getTransform().transform(mgPoint_c());
            t << toUtf8(c->name().str()) << " at " << at.x() << " " << at.y() << " " << at.z();
            s.comps.push_back(t.str());
        }
        s.target = top()->hasValidEditTarget() ? toUtf8(top()->getEditTargetModel()->pathName().str()) : "none";
        s.active = ctrl()->getActiveRoute();
        s.routing = ctrl()->isAmRouting();
        s.steps = undo()->size();
        std::string why;
        EXPECT_EQ(hostRouting_c::logRecords(top(), CString(L"Route1"), &why), 1) << why;
        s.records = log().lines().back();
        for (const auto& f : std::filesystem::directory_iterator(hostPathOf(L"C:\\plant"))) {
            std::ifstream in(f.path(), std::ios::binary);
            s.files[f.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return s;
    }
};

TEST_P(refusedStartTest, LeavesTheAssemblyAsItWas) {
    const refusedStart_s& c = GetParam();
    openConnectorPair();
    if (c.routeCompType >= 0) comp(L"ConnectorA")->getModel(0)->setRouteCompType(c.routeCompType);
    const state_s before = state();
    log().clear();
    std::string why;
    EXPECT_EQ(hostRouting_c::startRoute(top(), L"ConnectorA", 0.02, c.bendRadius, kTemplate, &why), 0);
    if (c.message) { EXPECT_EQ(logCount(c.message), 1) << log().text(); }
    EXPECT_EQ(logCount("undo pushed"), 0);
    EXPECT_EQ(logCount("file written"), 0);
    EXPECT_EQ(comp(L"Route1"), nullptr);
    EXPECT_EQ(comp(L"ConnectorA")->parent(), top()->getModel());
    const state_s after = state();
    EXPECT_EQ(after.comps, before.comps);
    EXPECT_EQ(after.target, before.target);
    EXPECT_EQ(after.active, before.active);
    EXPECT_EQ(after.routing, before.routing);
    EXPECT_EQ(after.steps, before.steps);
    EXPECT_EQ(after.records, before.records);
    EXPECT_TRUE(after.files == before.files);

    // The next start is the first route's: it takes the name Route1, and
    // its undo gives the assembly back as it was before either.
    if (c.routeCompType >= 0) comp(L"ConnectorA")->getModel(0)->setRouteCompType(-1);
    ASSERT_EQ(hostRouting_c::startRoute(top(), L"ConnectorA", 0.02, 0.03, kTemplate, &why), 1) << why;
    ASSERT_NE(comp(L"Route1"), nullptr);
    EXPECT_EQ(comp(L"ConnectorA")->parent(), routeAsm());
    ASSERT_EQ(undo()->size(), before.steps + 1);
    ASSERT_TRUE(undo()->pop());
    EXPECT_EQ(state().comps, before.comps);
}

INSTANTIATE_TEST_SUITE_P(
    routeStart, refusedStartTest,
    ::testing::Values(refusedStart_s{"a tube bent tighter than it can be", 0.02, -1,
                                     "message box 12502 style 0x30 answered 1: The bend radius 20 mm is tighter than "
                                     "the tube's minimum bend radius 30 mm: no route is started."},
                      refusedStart_s{"a component routing does not take", 0.03, 0, nullptr}),
    [](const auto& i) { return std::to_string(i.index); });

}  // namespace
