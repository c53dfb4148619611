#pragma once
#include "app/hostRouting.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteOptions.h"
#include "sketch/sgSketch.h"
#include "support/hostFixture.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiUndoStack.h"

#include <filesystem>
#include <functional>
#include <string>

// A host with the routing library of the repository under C:\library and
// the assembly C:\plant\pair.qmlasm open: two NPS 2 welding neck flanges,
// FlangeA at the origin (its connection point 0.062 up, facing +Z) and
// FlangeB turned to face it 0.3 across, 0.2 over and 1.0 up. Routing is
// loaded, so the assembly has its route controller.
class routeStartFixture : public hostFixture {
protected:
    static constexpr const wchar_t* kFlange2 =
        L"C:\\library\\piping\\flanges\\welding neck flange NPS 2 class 150 RF.qmlprt";
    static constexpr const wchar_t* kTemplate = L"C:\\library\\routeAssembly.asmdot";

    void SetUp() override {
        hostFixture::SetUp();
        std::filesystem::copy(std::filesystem::path(QML_SOURCE_DIR) / "library", hostPathOf(L"C:\\library"),
                              std::filesystem::copy_options::recursive);
    }

    // Opens the pair; a third component may be given as a part file.
    void openPair(const std::string& thirdName = "", const std::string& thirdFile = "") {
        ASSERT_GE(startAddin(), 0);
        std::string third;
        if (!thirdName.empty()) third = R"(,{"name":")" + thirdName + R"(","file":")" + thirdFile + "\"}";
        writeFile(
            L"C:\\plant\\pair.qmlasm",
            R"({"type":"assembly","title":"Pair","components":[)"
            R"({"name":"FlangeA","file":"C:\\library\\piping\\flanges\\welding neck flange NPS 2 class 150 RF.qmlprt"},)"
            R"({"name":"FlangeB","file":"C:\\library\\piping\\flanges\\welding neck flange NPS 2 class 150 RF.qmlprt",)"
            R"("transform":{"rotation":[[1,0,0],[0,-1,0],[0,0,-1]],"translation":[0.3,0.2,1.0]}})" +
                third + "]}");
        uiModelDoc_c* doc = open(L"C:\\plant\\pair.qmlasm");
        ASSERT_NE(doc, nullptr);
        m_top = static_cast<uiAssemblyDoc_c*>(doc);
        uiAssemblyDoc_c::getOrSetTop(nullptr, m_top, 0);
        ASSERT_NE(m_top->getActiveRouteApp(), nullptr);
    }

    uiAssemblyDoc_c* top() const { return m_top; }
    uiRouteAppCtrl_c* ctrl() const { return m_top->getActiveRouteApp(); }
    uiUndoStack_c* undo() const { return m_top->getUndoStack(); }

    moComponent_c* comp(const wchar_t* name) const {
        std::function<moComponent_c*(moModel_c*)> find = [&](moModel_c* m) -> moComponent_c* {
            for (moComponent_c* c : m ? m->getComponents() : std::vector<moComponent_c*>()) {
                if (c->name() == name) return c;
                if (moComponent_c* f = find(c->getModel(0))) return f;
            }
            return nullptr;
        };
        return find(m_top->getModel());
    }

    // The host's part of a start at the component: the route sub-assembly
    // Route1 edited in place with the component in it, and its route
    // document, the active route.
    uiRouteFab_c* prepare(const wchar_t* name) {
        std::string why;
        uiAssemblyDoc_c* d = hostRouting_c::prepareRouteStart(m_top, comp(name), CString(kTemplate), &why);
        EXPECT_NE(d, nullptr) << why;
        return static_cast<uiRouteFab_c*>(d);
    }
    moRouteAssembly_c* routeAsm() const {
        moComponent_c* c = comp(L"Route1");
        return c ? static_cast<moRouteAssembly_c*>(c->getModel(0)) : nullptr;
    }
    moFabricatedRoute_c* route() const { return routeAsm() ? routeAsm()->getRoute() : nullptr; }
    sgSketch* sketch() const { return route() ? route()->getRouteSketch() : nullptr; }

    // The route property of an NPS 2 pipe route: 0.1 stubs, long-radius bends.
    static moBaseRouteProperty_c pipeProperty() {
        moBaseRouteProperty_c p;
        p.setRouteType(moRoutePiping);
        p.setValue(moBaseRouteProperty_c::valDiameter, 0.0603);
        p.setValue(moBaseRouteProperty_c::valStubLength, 0.1);
        p.setValue(moBaseRouteProperty_c::valBendRadius, 0.0762);
        return p;
    }

    uiAssemblyDoc_c* m_top = nullptr;
};
