#pragma once
// Small pipe routes for the spool tests: straight runs of lines with a
// route property each, fittings at sketch points and olets on lines.
#include "app/QmlSession.h"
#include "app/QmlVisualState.h"
#include "fabrication/uiCreateOrEditSpoolCmd.h"
#include "model/moComponent.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutingSpoolFolder.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineOLetFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgPointHandle.h"
#include "sketch/utStatus.h"
#include "support/routeFixture.h"
#include "ui/uiModelDoc.h"

#include <string>
#include <vector>

class spoolFixture : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        startHost();
        openRouteAssembly();
        top()->setEditTargetModel(routeAssembly());
        // The session's visual state outlives a test: each starts afresh.
        QmlSession_c::get()->QmlVisualState()->clear();
        QmlSession_c::get()->QmlVisualState()->setFolderAnswer(1);
    }

    moComponent_c* component(const wchar_t* name) {
        auto* comp = new moComponent_c(name, std::wstring(name) + L".qmlprt");
        auto* model = new moModel_c(moModel_c::kindPart);
        model->setPathName(CString(L"C:\\plant\\") + name + L".qmlprt");
        comp->setModel(model);
        routeAssembly()->addComponent(comp);
        return comp;
    }

    // A fitting of the route sitting on a sketch point.
    moComponent_c* fittingAt(int pointIndex, const wchar_t* name) {
        moComponent_c* comp = component(name);
        auto* f = new moFabRouteFittingRef_c(route(), comp);
        f->setHandle(new sgPointHandle(sketch(), pointIndex));
        route()->addFitting(f);
        return comp;
    }

    // An olet at a point lying on a line; its branch starts there.
    moComponent_c* oletAt(int pointIndex, const wchar_t* name) {
        moComponent_c* comp = component(name);
        route()->addFitting(
            new moFabRouteInLineOLetFittingRef_c(route(), comp, sgPointHandle(sketch(), pointIndex), nullptr, nullptr));
        return comp;
    }

    // A line with a route property of its own.
    moBaseRouteProperty_c* run(int a, int b) {
        const int l = line(a, b);
        return lineProperty(l, 100 + static_cast<unsigned>(l), 0.0603, 0.0762);
    }

    std::unique_ptr<uiCreateOrEditSpoolCmd_c> command(const std::vector<moBaseRouteProperty_c*>& segments,
                                                      const std::vector<moComponent_c*>& spool,
                                                      const std::vector<moComponent_c*>& adjoining) {
        auto cmd = std::make_unique<uiCreateOrEditSpoolCmd_c>(top());
        for (auto* s : segments) cmd->addRouteSegment(s);
        for (auto* c : spool) cmd->addSpoolComponents(c);
        for (auto* c : adjoining) cmd->addAdjoiningComponents(c);
        return cmd;
    }

    moModel_c* topModel() { return top()->getModel(); }
    moRoutingSpoolFolder_c* spoolFolder(const wchar_t* name) {
        for (moFtrFolder_c* f : topModel()->getFeatureFolders())
            if (f->getName().CompareNoCase(name) == 0 && f->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c)))
                return static_cast<moRoutingSpoolFolder_c*>(f);
        return nullptr;
    }
};
