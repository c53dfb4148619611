// The flange example's route after its rebuild, as saved by the example:
// every pipe as long as its segment less what the elbows and end flanges at
// its ends take, every elbow at its corner, and a second rebuild that
// changes nothing.
#include "geom/mgXform.h"
#include "model/documentReader.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePoint.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteLibrary.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "support/hostFixture.h"
#include "support/runExample.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {
class exampleRouteTest : public hostFixture {
protected:
    // Runs the example into <root>/out; answers the event log.
    std::string runRebuildExample() {
        fs::path out = fs::path(root()) / "out";
        const hostRun_s run = runExample("flange-auto-route", "rebuild.script", out);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The saved documents next to the library, as the host sees them.
        fs::copy(fs::path(QML_SOURCE_DIR) / "library", fs::path(root()) / "library", fs::copy_options::recursive);
        fs::copy(out / "rebuild" / "examples", fs::path(root()) / "examples", fs::copy_options::recursive);
        return run.out;
    }
};

// Where the tangents at an arc's ends meet.
mgPoint_c cornerOf(const sgArcHandle& a) {
    mgPoint_c c = a.getCenter();
    mgVector_c bis = (a.getStartPoint() - c) + (a.getEndPoint() - c);
    return c + bis.normalised() * (a.getRadius() / std::cos(a.getAngle() / 2));
}

std::vector<std::string> between(const std::string& log, const std::string& from, int nth, const std::string& to) {
    std::vector<std::string> lines, out;
    std::stringstream s(log);
    for (std::string l; std::getline(s, l);) lines.push_back(l);
    int seen = 0;
    bool in = false;
    for (const auto& l : lines) {
        if (l == from && ++seen == nth) {
            in = true;
            continue;
        }
        if (in && l == to) break;
        if (in) out.push_back(l);
    }
    return out;
}
}  // namespace

TEST_F(exampleRouteTest, PipesAndElbowsOfTheSavedRouteMeetEndToEnd) {
    std::string log = runRebuildExample();
    // The second rebuild adds, deletes and writes nothing.
    for (const std::string& l : between(log, "route rebuilt", 1, "route rebuilt")) {
        EXPECT_EQ(l.rfind("component ", 0), std::string::npos) << l;
        for (const char* p : {"file written", "file copied", "file deleted"})
            EXPECT_EQ(l.rfind(p, 0), std::string::npos) << l;
    }
    // Saved, closed and opened again: the same sketch and the same files.
    std::vector<std::string> sketches, asmFiles;
    std::stringstream lines(log);
    for (std::string l; std::getline(lines, l);) {
        if (l.rfind("route sketch Route1:", 0) == 0) sketches.push_back(l);
        if (l.rfind("file C:\\examples\\flange-auto-route\\plant\\Route1.qmlasm ", 0) == 0) asmFiles.push_back(l);
    }
    // Also once edited and rebuilt after the reopen.
    ASSERT_EQ(sketches.size(), 4u);
    for (const std::string& later : sketches) EXPECT_EQ(later, sketches[0]);
    ASSERT_EQ(asmFiles.size(), 2u);
    EXPECT_EQ(asmFiles[0], asmFiles[1]);
    docData_s d;
    std::string why;
    ASSERT_TRUE(loadDocumentFile(L"C:\\examples\\flange-auto-route\\plant\\Route1.qmlasm", &d, &why)) << why;
    std::unique_ptr<moModel_c> model(d.model);
    ASSERT_TRUE(isRouteAssembly(model.get()));
    moFabricatedRoute_c* route = static_cast<moRouteAssembly_c*>(model.get())->getRoute();
    sgSketch* sk = route->getRouteSketch();
    ASSERT_EQ(route->getPipes().size(), 4u);
    int elbows = 0;
    suObArray& fittings = route->getSkConArray();
    for (int i = 0; i < fittings.GetSize(); ++i) {
        auto* f = static_cast<moFabRouteFittingRef_c*>(fittings.GetAt(i));
        std::unique_ptr<sgArcHandle> arc(f->getArc());
        if (!arc) continue;
        ++elbows;
        EXPECT_NEAR(
            (f->getComponent()->getTransform().getTranslation() - (cornerOf(*arc) - mgPoint_c(0, 0, 0))).length(), 0,
            1e-9);
    }
    EXPECT_EQ(elbows, 3);
    // The flanges as placed in the saved top assembly: the route's start
    // flange went into the route assembly, the other stays in the top one.
    docData_s top;
    ASSERT_TRUE(loadDocumentFile(L"C:\\examples\\flange-auto-route\\plant\\flange pair.qmlasm", &top, &why)) << why;
    std::unique_ptr<moModel_c> topModel(top.model);
    mgXform_c routeXf;
    for (const moComponent_c* c : topModel->getComponents())
        if (c->name() == CString(L"Route1")) routeXf = c->getTransform();
    std::vector<std::pair<const moComponent_c*, mgXform_c>> flanges;
    for (const moComponent_c* c : topModel->getComponents())
        if (c->name().str().rfind(L"Flange", 0) == 0 && c->getModel(0)) flanges.emplace_back(c, c->getTransform());
    for (const moComponent_c* c : model->getComponents())
        if (c->name().str().rfind(L"Flange", 0) == 0 && c->getModel(0))
            flanges.emplace_back(c, c->getTransform() * routeXf);
    ASSERT_EQ(flanges.size(), 2u);
    int flangeEnds = 0;
    for (moFabRoutePipeRef_c* p : route->getPipes()) {
        sgLineHandle* line = p->getLineHandle();
        // The corners at the line's ends and what an elbow there takes.
        double corners = 0, takes = 0;
        mgPoint_c ends[2] = {line->getStartPoint(), line->getEndPoint()};
        for (sgArcHandle a = sk->arcBegin(); a != sk->arcEnd(); sk->nextHandle(a))
            for (int e = 0; e < 2; ++e)
                if ((a.getStartPoint() - ends[e]).length() < 1e-12 || (a.getEndPoint() - ends[e]).length() < 1e-12) {
                    for (int i = 0; i < fittings.GetSize(); ++i) {
                        auto* f = static_cast<moFabRouteFittingRef_c*>(fittings.GetAt(i));
                        std::unique_ptr<sgArcHandle> fa(f->getArc());
                        if (fa && fa->getIndex() == a.getIndex()) takes += f->getCentreToEnd();
                    }
                    ends[e] = cornerOf(a);
                }
        // An end fitting (a flange) whose route point is a line end takes
        // the line up to its connection point on the line: the pipe starts
        // at the weld end, not at the face. Seen in the top assembly.
        const mgPoint_c lineEnds[2] = {routeXf.transform(line->getStartPoint()),
                                       routeXf.transform(line->getEndPoint())};
        for (int e = 0; e < 2; ++e) {
            const mgVector_c along = (lineEnds[1 - e] - lineEnds[e]).normalised();
            for (const auto& [c, placed] : flanges) {
                bool onRoutePoint = false;
                for (moRoutePoint_c* rp : c->getModel(0)->getRoutePoints())
                    onRoutePoint |= placed.transform(rp->getPoint()).distance(lineEnds[e]) < 1e-9;
                if (!onRoutePoint) continue;
                for (moConnectionPoint_c* cp : c->getModel(0)->getConnectionPoints()) {
                    const mgVector_c to = placed.transform(cp->getPoint()) - lineEnds[e];
                    if (to.length() > 1e-9 && to.normalised().dot(along) > 1 - 1e-9) {
                        takes += to.length();
                        ++flangeEnds;
                    }
                }
            }
        }
        corners = (ends[1] - ends[0]).length();
        CString length;
        ASSERT_TRUE(
            p->getComponent()->getModel(0)->configurationMgr()->getConfigProperty(CString(), L"Length", &length));
        EXPECT_NEAR(std::wcstod(length.GetString(), nullptr), corners - takes, 1e-9)
            << toUtf8(p->getComponent()->name().str());
    }
    EXPECT_EQ(flangeEnds, 2) << "both flanges take their necks off the pipes";
}
