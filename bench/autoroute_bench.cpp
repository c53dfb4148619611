// One auto-route attempt and its roll-back on route sketches of growing
// size: the attempt works through the sketch's point index, so its cost
// must not grow with the geometry elsewhere in the sketch.
#include "autoroute/uiOrthRouteXYZ.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchSnapshot.h"
#include "ui/uiModelDoc.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {
int permanentPoint(sgSketch& sk, double x, double y, double z) {
    sgPointHandle p = sk.addNewPointH(mgPoint_c(x, y, z));
    p.makeSelfPermanent();
    return p.getIndex();
}

int permanentLine(sgSketch& sk, int a, int b) {
    int i = sk.addLine(a, b);
    sgLineHandle(&sk, i).makeSelfPermanent();
    return i;
}

void BM_generateAndRollBack(benchmark::State& state) {
    const int entities = static_cast<int>(state.range(0));
    // A piping route of bend radius 0.1 with its route sketch.
    // Freed after the documents that use it.
    auto routeModel = std::make_unique<moFabricatedRoute_c>(2);
    moFabricatedRoute_c* route = routeModel.get();
    route->setRouteSketch(new sgSketch());
    auto* map = new moPropertySketchMap_c(route);
    auto* values = new moBaseRouteProperty_c();
    values->setValue(moBaseRouteProperty_c::valBendRadius, 0.1);
    values->setValue(moBaseRouteProperty_c::valDiameter, 0.06);
    map->setDefaultProperty(values);
    route->setPropertySketchMap(map);
    sgSketch& sk = *route->getRouteSketch();

    // Route geometry away from the ports: short lines scattered over a
    // 50 m cube, three entities at a time: two lines and their fillet.
    std::srand(7);
    auto coord = [] { return 10.0 + 50.0 * std::rand() / RAND_MAX; };
    auto count = [&sk] { return sk.count(1) + sk.count(2) + sk.count(3); };
    while (count() + 3 <= entities - 2) {
        double x = coord(), y = coord(), z = coord();
        int a = permanentPoint(sk, x, y, z), b = permanentPoint(sk, x + 1, y, z),
            c = permanentPoint(sk, x + 1, y + 1, z);
        int l1 = permanentLine(sk, a, b), l2 = permanentLine(sk, b, c);
        sk.addFillet(sgLineHandle(&sk, l1), sgLineHandle(&sk, l2), 0.1);
    }
    while (count() < entities - 2) {
        double x = coord(), y = coord(), z = coord();
        permanentLine(sk, permanentPoint(sk, x, y, z), permanentPoint(sk, x, y, z + 1));
    }
    // The two ports: one ahead along +X, one above its end.
    int s = permanentPoint(sk, 0.3, 0, 0), e = permanentPoint(sk, 1.3, 0.6, 0.8);
    permanentLine(sk, permanentPoint(sk, 0, 0, 0), s);
    permanentLine(sk, permanentPoint(sk, 1.3, 0.6, 1.1), e);

    uiAssemblyDoc_c assembly;
    assembly.setAnySketchAvailable(1);
    uiRouteFab_c routeDoc(route, &assembly);

    for (auto _ : state) {
        std::unique_ptr<sgSketchSnapshot_c> snap(sk.takeSnapshot());
        uiOrthRouteXYZ g(&assembly, &routeDoc);
        sgPointHandle sp(&sk, s), ep(&sk, e);
        if (!g.generate(&sp, &ep, true)) state.SkipWithError("the route was not made");
        snap->restore();
    }
    state.counters["entities"] = count();
}
}  // namespace

BENCHMARK(BM_generateAndRollBack)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
