/*
 * Writes a small set of JSON models to disk, opens them through the host and leaves ready pointers
 * to the parts of the tree a connection-point test works on. A test first writes its part files,
 * then calls openPlant, which writes the assemblies, opens the top one and fills the shared
 * pointers. After that the test acts through doc or a command of its own. The lookup and counting
 * helpers read the route and its sketch through the same pointers, so they need an openPlant that
 * succeeded.
 */
#pragma once
// A plant for the connection-point tests: a top assembly "C:\plant\top.qmlasm"
// that holds the route sub-assembly Route1 (at x = 10), whose components are
// the test's parts. The route assembly is being edited and its route sketch
// is in edit, so stubs get their length dimensions.
#include "app/uiEnvironment.h"
#include "model/mo3DProfileFeature.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgDimension.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "support/hostFixture.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoStack.h"

#include <memory>
#include <string>
#include <vector>

class plantFixture : public hostFixture {
protected:
    // The transform is pasted into the assembly file as it stands, so it has to be valid JSON.
    struct comp_s {
        std::string name, file, transform;  // transform: JSON object or empty
    };

    // doc was built on route and top, so it is released before the base fixture tears down. A test
    // that runs TearDown and SetUp itself has to write its files and call openPlant again, because
    // the raw pointers are not reset here.
    void TearDown() override {
        doc.reset();
        hostFixture::TearDown();
    }

    // A part file under C:\plant; the lists are JSON arrays.
    void writePartFile(const std::string& file, const std::string& cpoints, const std::string& rpoints,
                       const std::string& props = "{}") {
        // The name is widened character by character, which is right for plain ASCII names only.
        writeFile(L"C:\\plant\\" + std::wstring(file.begin(), file.end()),
                  R"({"type":"part","connectionPoints":)" + cpoints + R"(,"routePoints":)" + rpoints +
                      R"(,"customProperties":)" + props + "}");
    }
    // A weld-neck flange: its connection point at the end of a 50 mm neck,
    // facing away along +x, its route point at the face.
    void writeFlange() {
        writePartFile("flange.qmlprt",
                      R"([{"name":"C1","position":[0.05,0,0],"direction":[1,0,0],"diameter":0.0603,"routeType":2}])",
                      R"([{"name":"RP1","position":[0,0,0]}])");
    }

    // An empty transform leaves the key out: {"A", "a.qmlprt", ""} becomes
    // {"name":"A","file":"a.qmlprt"}. No components give an empty string, which still makes a
    // valid empty array in the caller.
    static std::string componentList(const std::vector<comp_s>& comps) {
        std::string list;
        for (const comp_s& c : comps)
            list += (list.empty() ? "" : ",") + (R"({"name":")" + c.name + R"(","file":")" + c.file + "\"" +
                                                 (c.transform.empty() ? "" : ",\"transform\":" + c.transform) + "}");
        return list;
    }

    // With `beside`, the top holds a plain sub-assembly "Cabinet" that holds
    // Route1 and those components.
    void openPlant(const std::vector<comp_s>& comps, double stub = 0.3, double bend = 0.1,
                   int routeType = moRoutePiping, const std::vector<comp_s>& beside = {}) {
        const std::string list = componentList(comps);
        // std::to_string keeps six decimals, so finer stub or bend values are rounded in the file.
        // With the defaults, bend radius plus pipe diameter is 0.1 + 0.0603 = 0.1603, below the
        // stub length of 0.3.
        writeFile(L"C:\\plant\\route1.qmlasm", R"({"type":"assembly","routeAssembly":true,"routeType":)" +
                                                   std::to_string(routeType) + R"(,"routeValues":{"stubLength":)" +
                                                   std::to_string(stub) + R"(,"bendRadius":)" + std::to_string(bend) +
                                                   R"(,"pipeDiameter":0.0603},"components":[)" + list + "]}");
        // A point at x = 0.05 in the route assembly lies at x = 10.05 in the assembly that holds
        // it.
        const std::string routeEntry =
            R"({"name":"Route1","file":"route1.qmlasm","transform":{"translation":[10,0,0]}})";
        if (beside.empty()) {
            writeFile(L"C:\\plant\\top.qmlasm", R"({"type":"assembly","components":[)" + routeEntry + "]}");
        } else {
            writeFile(L"C:\\plant\\cabinet.qmlasm",
                      R"({"type":"assembly","components":[)" + routeEntry + "," + componentList(beside) + "]}");
            writeFile(L"C:\\plant\\top.qmlasm",
                      R"({"type":"assembly","components":[{"name":"Cabinet","file":"cabinet.qmlasm"}]})");
        }
        uiModelDoc_c* d = open(L"C:\\plant\\top.qmlasm");
        // A failed ASSERT leaves openPlant only; the calling test carries on.
        ASSERT_NE(d, nullptr);
        top = static_cast<uiAssemblyDoc_c*>(d);
        uiAssemblyDoc_c::getOrSetTop(nullptr, top, 0);
        routeComp = top->getModel()->getComponents().at(0);
        // Here the top's first component is Cabinet, so Route1 is one level down. It is listed
        // first there, and the parts beside it start at index 1.
        if (!beside.empty()) routeComp = routeComp->getModel(0)->getComponents().at(0);
        routeAsm = static_cast<moRouteAssembly_c*>(routeComp->getModel(0));
        route = routeAsm->getRoute();
        ASSERT_NE(route, nullptr);
        // The route's sketch is its 3D profile feature, in edit.
        route->setRouteSketch(new mo3DProfileFeature_c());
        sketch = route->getRouteSketch();
        top->setEditTargetModel(routeAsm);
        top->iDoEditSketch(routeComp, sketch, 1, 0);
        // Tests that expect stubs without dimensions switch this off after openPlant.
        uiEnvironment_c::get()->setBOOL(prefStubLengthDimensions, 1);
        doc = std::make_unique<uiRouteFab_c>(route, top);
    }

    // Looks only at the route assembly's own components. Parts passed as `beside` give null and
    // are reached through routeComp->parent().
    moComponent_c* comp(const std::string& name) const {
        for (moComponent_c* c : routeAsm->getComponents())
            if (c->name() == CString(std::wstring(name.begin(), name.end()))) return c;
        return nullptr;
    }
    // The component must exist, as null is not checked; i counts from 0, and at() throws when it
    // is out of range.
    moConnectionPoint_c* cp(const std::string& compName, int i = 0) const {
        return comp(compName)->getModel(0)->getConnectionPoints().at(static_cast<size_t>(i));
    }
    // Matches by component pointer and keeps the route's order, so f[0] belongs to the fitting
    // recorded first. Records of other classes are skipped.
    std::vector<moFabRouteInLineFittingRef_c*> fittingsOf(const moComponent_c* c) const {
        std::vector<moFabRouteInLineFittingRef_c*> out;
        for (int i = 0; i < route->getSkConArray().GetSize(); ++i) {
            CObject* o = route->getSkConArray().GetAt(i);
            if (o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)) &&
                static_cast<moFabRouteInLineFittingRef_c*>(o)->getComponent() == c)
                out.push_back(static_cast<moFabRouteInLineFittingRef_c*>(o));
        }
        return out;
    }
    // The live relations of a kind on an entity.
    int relations(int kind, const sgEntHandle& e) const {
        // Deleted relations stay in the sketch's list with a flag, so relationCount() alone would
        // count too many.
        int n = 0;
        for (int i = 0; i < sketch->relationCount(); ++i)
            if (const sgRelation_s* r = sketch->getRelation(i); !r->deleted && r->kind == kind && r->uses(e)) ++n;
        return n;
    }
    int liveRelations() const {
        int n = 0;
        for (int i = 0; i < sketch->relationCount(); ++i) n += sketch->getRelation(i)->deleted ? 0 : 1;
        return n;
    }
    // The live dimension between two points, or null.
    const sgDimension_s* dimBetween(const sgPointHandle& a, const sgPointHandle& b) const {
        for (int i = 0; i < sketch->displayDimCount(); ++i) {
            const sgDimension_s* d = sketch->getDisplayDim(i);
            // The order of the ends matters: a dimension from b to a is not found.
            if (!d->deleted && d->entCount == 2 && d->ents[0] == a && d->ents[1] == b) return d;
        }
        return nullptr;
    }
    int liveDims() const {
        int n = 0;
        for (int i = 0; i < sketch->displayDimCount(); ++i) n += sketch->getDisplayDim(i)->deleted ? 0 : 1;
        return n;
    }
    int undoSteps() const { return top->getUndoStack()->size(); }

    // Plain pointers that openPlant sets and the fixture never deletes; only doc is owned here.
    uiAssemblyDoc_c* top = nullptr;
    moComponent_c* routeComp = nullptr;
    moRouteAssembly_c* routeAsm = nullptr;
    moFabricatedRoute_c* route = nullptr;
    sgSketch* sketch = nullptr;
    std::unique_ptr<uiRouteFab_c> doc;
};
