#pragma once
// The route of the piping component file tests: a host with a route
// assembly, small parts with ports and properties, and the file's bytes.
#include "app/uiEnvironment.h"
#include "fabrication/uiPcfWriter.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePoint.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgLineHandle.h"
#include "support/routeFixture.h"
#include "win/files.h"

#include <string>
#include <utility>
#include <vector>

inline std::string crlf(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

inline const char* const kHeader =
    "ISOGEN-FILES isogen.fls\n"
    "UNITS-BORE MM\n"
    "UNITS-CO-ORDS MM\n"
    "UNITS-BOLT-LENGTH MM\n"
    "UNITS-BOLT-DIA MM\n"
    "UNITS-WEIGHT KGS\n"
    "SYSTEM-ISOMETRIC-REFERENCE line1\n"
    "PIPELINE-REFERENCE line1\n";

class pcfWriter : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        startHost();
        openRouteAssembly();
        // Absolute co-ordinates unless a test asks otherwise: the host's
        // settings outlive a test run in the same process.
        if (uiEnvironment_c* env = uiEnvironment_c::get()) env->setInt(197, 0);
    }

    pcfRouteSource_s source() {
        pcfRouteSource_s s;
        s.route = route();
        s.routeAssembly = routeAssembly();
        s.routeName = L"Route1";
        s.topPath = L"C:\\plant\\top.qmlasm";
        return s;
    }

    std::string write(const CString& path, long* status = nullptr) {
        long own = -1;
        long* st = status ? status : &own;
        uiPcfWriter_c writer(source(), path, L"Millimeters", st);
        std::string bytes;
        if (!writer.fileNames().empty()) readFileBytes(writer.fileNames().front().str(), bytes);
        return bytes;
    }

    // A part component of the route assembly with its ports and properties.
    moComponent_c* part(const wchar_t* name, const std::vector<std::pair<mgPoint_c, mgVector_c>>& ports,
                        const std::vector<std::pair<const wchar_t*, const wchar_t*>>& props) {
        auto* comp = new moComponent_c(name, std::wstring(name) + L".qmlprt");
        auto* model = new moModel_c(moModel_c::kindPart);
        model->setPathName(CString(L"C:\\plant\\") + name + L".qmlprt");
        int i = 0;
        for (const auto& [at, dir] : ports)
            model->addConnectionPoint(
                new moConnectionPoint_c(L"CPoint" + std::to_wstring(++i), at, mgUnitVector_c(dir), 0.0889, 2));
        for (const auto& [k, v] : props) model->setCustomProperty(k, v);
        comp->setModel(model);
        routeAssembly()->addComponent(comp);
        return comp;
    }

    // A fitting of the route for a part.
    moFabRouteFittingRef_c* fitting(moComponent_c* comp) {
        auto* f = new moFabRouteFittingRef_c(route(), comp);
        route()->addFitting(f);
        return f;
    }

    // A pipe part on a route line, brought to its line.
    moFabRoutePipeRef_c* pipeOn(int lineIndex, const wchar_t* name) {
        sgLineHandle h(sketch(), lineIndex);
        auto* pipe = new moFabRoutePipeRef_c(
            route(), part(name, {}, {{L"IsogenBom", L"PIPE-S40-3"}, {L"IsogenDescription", L"PIPE NPS 3"}}), &h);
        int changed = 0;
        pipe->update(nullptr, &changed, 0, 0, 0, 0);
        route()->addPipe(pipe);
        return pipe;
    }

    // An L-shaped route: flange at the origin, a pipe along x, a 90 degree
    // elbow of radius 0.1 whose corner is (1, 0, 0), a pipe along y and a
    // flange at (1, 1, 0).
    void lRoute() {
        int a = point(0, 0, 0), t1 = point(0.9, 0, 0), t2 = point(1, 0.1, 0), d = point(1, 1, 0);
        int l1 = line(a, t1), l2 = line(t2, d);
        int bend = arc(t1, t2, mgPoint_c(0.9, 0.1, 0));
        lineProperty(l1, 1, 0.0889, 0.1);
        lineProperty(l2, 2, 0.0889, 0.1);
        const std::vector<std::pair<const wchar_t*, const wchar_t*>> flangeProps = {
            {L"IsogenSkey", L"FLWN"}, {L"IsogenBom", L"FLWN-150RF-3"}, {L"IsogenDescription", L"FLANGE WN NPS 3"}};
        auto* fa = new moFabRouteFittingRef_c(route(), part(L"FlangeA", {{{0, 0, 0}, {-1, 0, 0}}}, flangeProps));
        route()->addFitting(fa);
        auto* elbowComp =
            part(L"Elbow1", {{{0.9, 0, 0}, {-1, 0, 0}}, {{1, 0.1, 0}, {0, 1, 0}}},
                 {{L"IsogenSkey", L"ELBW"}, {L"IsogenBom", L"EL90LR-3"}, {L"IsogenDescription", L"ELBOW 90 LR"}});
        auto* elbow = new moFabRouteFittingRef_c(route(), elbowComp);
        elbow->setHandle(new sgArcHandle(sketch(), bend));
        route()->addFitting(elbow);
        auto* fb = new moFabRouteFittingRef_c(route(), part(L"FlangeB", {{{1, 1, 0}, {0, 1, 0}}}, flangeProps));
        route()->addFitting(fb);
        const std::vector<std::pair<const wchar_t*, const wchar_t*>> pipeProps = {
            {L"IsogenBom", L"PIPE-S40-3"}, {L"IsogenDescription", L"PIPE SMLS NPS 3 SCH 40"}};
        for (auto [name, idx] : {std::pair{L"Pipe1", l1}, std::pair{L"Pipe2", l2}}) {
            sgLineHandle h(sketch(), idx);
            auto* pipe = new moFabRoutePipeRef_c(route(), part(name, {}, pipeProps), &h);
            int changed = 0;
            ASSERT_EQ(pipe->update(nullptr, &changed, 0, 0, 0, 0), 1);
            route()->addPipe(pipe);
        }
    }
};
