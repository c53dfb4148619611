#pragma once
// A route assembly being edited in place in its top assembly, a route
// document for it, and ports drawn as port lines in a few lines.
#include "model/moRouteAssembly.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSketch.h"
#include "support/routeFixture.h"
#include "ui/uiModelDoc.h"

#include <memory>

class autoRouteFixture : public routeFixture {
protected:
    // A port: the line from the connection point to the free end that
    // routes start from.
    struct port_s {
        int connection = -1;
        int end = -1;
        int line = -1;
    };

    void TearDown() override {
        doc.reset();
        routeFixture::TearDown();
    }
    // Opens the route (piping by default, bend radius 0.1) for editing.
    void openRoute(int routeType = moRoutePiping, int subType = moRouteSubTypePlain) {
        openRouteAssembly(routeType, subType);
        top()->setEditTargetModel(routeAssembly());
        doc = std::make_unique<uiRouteFab_c>(route(), top());
    }
    port_s port(const mgPoint_c& connection, const mgPoint_c& end) {
        port_s p;
        p.connection = point(connection.x(), connection.y(), connection.z());
        p.end = point(end.x(), end.y(), end.z());
        p.line = line(p.connection, p.end);
        sgLineHandle(sketch(), p.line).makeSelfPermanent();
        return p;
    }
    sgPointHandle pt(int i) const { return sgPointHandle(sketch(), i); }
    sgLineHandle ln(int i) const { return sgLineHandle(sketch(), i); }

    std::unique_ptr<uiRouteFab_c> doc;
};
