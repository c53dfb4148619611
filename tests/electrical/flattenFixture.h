#pragma once
#include "electrical/harnessFixture.h"
#include "electrical/rtuiFlattenRouteCmd.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"

// The harness's route sub-assembly opened as the active document, the add-in
// (and with it the page and route-function libraries) loaded.
class flattenFixture : public harnessFixture {
protected:
    void SetUp() override {
        harnessFixture::SetUp();
        route3d = openHarnessDocument(&doc);
        ASSERT_NE(route3d, nullptr);
        startAddin();
        log().clear();
    }
    // Runs the command on the route document; answers whether it is still running.
    bool runFlatten(uiModelDoc_c* on, int electricalDrawing = 0) {
        auto* cmd = new rtuiFlattenRouteCmd_c(on, electricalDrawing);
        cmd->run();
        pump();
        return !uiCommandManager_c::get().runningCommands().empty();
    }
    void addConfiguration(const wchar_t* name, int flags = 0) {
        doc->getModel()->configurationMgr()->addConfiguration(name);
        doc->getModel()->configurationMgr()->setConfigFlags(name, flags);
    }
    moFabricatedRoute_c* route3d = nullptr;
    uiModelDoc_c* doc = nullptr;
};
