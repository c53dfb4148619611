// Stand-in of the page library's re-use route page (template 21774). Its
// scripted pick answer says what the person drags:
//   route SOURCE TARGET [NAME] [bend] [fixed]   the route assembly SOURCE (a
//                       path, or the name of an open document) saved as
//                       TARGET and dropped into the assembly, its reference
//                       named NAME; "bend" rebuilds the dropped route's
//                       segments and then bends it into place (junctions
//                       moved, lengths dimensioned), "fixed" lets that keep
//                       length dimensions and fixed lengths; the page
//                       logs the dragged route's sketch as the copy
//                       starts out
//   connector NAME      component NAME of the route being edited moved
//   tubing ...          the same with the tubing command
// The page makes the command and its wrapper, sets them up, runs the
// command and starts the drag; the script's drop line ends it. The page
// logs the drop message it gets (with its word) and then closes; a cancel
// on the page cancels the command.
#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "app/hostRouting.h"
#include "editing/reuse/reUseRouteAssemblyWrapperCmd.h"
#include "editing/reuse/reUseRouteDragDropCmd.h"
#include "editing/reuse/reUseRouteIds.h"
#include "editing/reuse/reUseTubingRouteDragDropCmd.h"
#include "log/hostLog.h"
#include "model/moBaseConfiguration.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "pagedata/ImportElectricalDveClosure.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteCompUtils.h"
#include "routing/rtFittingMoveHelper.h"
#include "ui/dlgLoader.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int kTemplate = 21774;

void say(const std::string& text) {
    hostLogLine("page " + std::to_string(kTemplate) + " " + text);
}

std::string g(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

struct reUsePage_s {
    reUseRouteDragDropCmd_c* cmd = nullptr;
    std::unique_ptr<reUseRouteAssemblyWrapperCmd_c> wrapper;
    int fileMode = 0;
    int bend = 0;
    reUseRouteDragDropCmd_c* live() const {
        for (uiBaseCommand_c* c : uiCommandManager_c::get().runningCommands())
            if (c == cmd) return cmd;
        return nullptr;
    }
};

moFabricatedRoute_c* routeOf(moModel_c* m) {
    return routeOfModel(m);
}

uiModelDoc_c* sourceDocument(const CString& source) {
    if (source.str().find(L'\\') == std::wstring::npos) return am_GetApp()->getOpenDocument(source);
    int wasOpen = 0;
    return am_GetApp()->startFileOpen(0, source, 0, &wasOpen);
}

// What the edited assembly shows of the copy just dropped.
void reportCopy(uiModelDoc_c* doc) {
    moModel_c* copy = doc ? doc->getEditTargetModel() : nullptr;
    if (!copy || copy == doc->getModel()) return;
    moBaseConfiguration_c config = moBaseConfiguration_c::active(copy->configurationMgr());
    const moComponent_c* comp = copy->getOwnerComponent();
    const mgPoint_c at = comp ? comp->getTransform().transform(mgPoint_c()) : mgPoint_c();
    say("copy " + toUtf8(copy->pathName().str()) + " Uniq ID " +
        toUtf8(moRouteCompUtils_c::GetUniqIdFromCustomProperty(copy).str()) + " configuration " +
        toUtf8(config.getName().str()) + " alternate " + toUtf8(config.getAlternateName().str()) + " at " + g(at.x()) +
        " " + g(at.y()) + " " + g(at.z()) + " reference " +
        toUtf8(comp ? comp->getComponentReference().str() : std::wstring()));
}

int startDrag(uiDvePage_c& page, reUsePage_s& state, std::vector<CString> words) {
    uiModelDoc_c* doc = page.getDocument();
    uiBaseView_c* view = doc ? doc->activeBrepView() : nullptr;
    const bool tubing = !words.empty() && words.front() == L"tubing";
    if (tubing) words.erase(words.begin());
    if (!doc || !view || words.size() < 2) return 0;
    if (words[0] == L"route" && words.size() >= 3) {
        uiModelDoc_c* source = sourceDocument(words[1]);
        if (!source) {
            say("finds no route assembly " + toUtf8(words[1].str()));
            return 0;
        }
        state.fileMode = 1;
        // The route as the copy starts out, before the drop remakes it.
        if (hostRouting_c::logRouteSketch(routeOf(source->getModel()), source->GetTitle()) == 0)
            say("finds no route sketch in " + toUtf8(words[1].str()));
        state.cmd = tubing ? new reUseTubingRouteDragDropCmd_c(doc, words[2], &page)
                           : new reUseRouteDragDropCmd_c(doc, words[2], &page);
        int bend = 0, fixed = 0;
        for (size_t i = 3; i < words.size(); ++i) {
            if (words[i] == L"bend") bend = 1;
            else if (words[i] == L"fixed") fixed = 1;
            else state.cmd->setComprefName(words[i]);
        }
        state.bend = bend;
        state.cmd->SetChangeRouteSketch(bend);
        state.cmd->SetRouteAssemblyEditAfterDrop(1);
        state.wrapper = std::make_unique<reUseRouteAssemblyWrapperCmd_c>(doc, routeOf(source->getModel()));
        state.wrapper->setAllowSettingFixedLengths(fixed);
        state.cmd->setInvokingCommand(state.wrapper.get());
        if (!state.cmd->run()) return 0;
        say("dragging " + toUtf8(source->GetPathName().str()));
        return state.cmd->runHook([&] {
            state.cmd->createDataSource(source);
            return state.cmd->onDragEnter(view, 0, CPoint());
        });
    }
    if (words[0] == L"connector") {
        moModel_c* edited = doc->getEditTargetModel();
        moFabricatedRoute_c* route = routeOf(edited);
        moComponent_c* comp = route ? edited->findComponentByName(words[1]) : nullptr;
        if (!comp && route) comp = doc->findComponentByName(words[1]);
        if (!comp) {
            say("finds no component " + toUtf8(words[1].str()) + " of a route being edited");
            return 0;
        }
        suObList fittings;
        rtFittingMoveHelper_c::findFittings(route, comp, &fittings);
        auto* factory = fittings.IsEmpty() ? nullptr : static_cast<moFabRouteCompFactory_c*>(fittings.GetHead());
        state.cmd = tubing ? new reUseTubingRouteDragDropCmd_c(doc, 1, comp, factory, &page)
                           : new reUseRouteDragDropCmd_c(doc, 1, comp, factory, &page);
        state.wrapper = std::make_unique<reUseRouteAssemblyWrapperCmd_c>(doc, route);
        state.cmd->setInvokingCommand(state.wrapper.get());
        if (!state.cmd->run()) return 0;
        say("dragging " + toUtf8(comp->name().str()));
        return state.cmd->runHook([&] {
            state.cmd->createDataSourceForComponent(comp);
            return state.cmd->onDragEnter(view, 0, CPoint());
        });
    }
    say("does not know " + toUtf8(words[0].str()));
    return 0;
}

void reUsePage(uiDvePage_c& page) {
    if (auto* c = static_cast<ImportElectricalDveClosure_c*>(page.getClosure()))
        say("kind " + std::to_string(c->m_kind) + " route file " + toUtf8(c->m_fileName.str()));
    pageAnswer_s a;
    if (!pageRegistry_c::get().takeAnswer(kTemplate, &a)) {
        page.close(PAGE_IDOK);
        return;
    }
    if (a.kind != pageAnswer_s::pick) {
        pageRegistry_c::postAnswer(page, a);
        return;
    }
    auto state = std::make_shared<reUsePage_s>();
    page.onMessage = [state](uiDvePage_c& p, UINT msg, WPARAM wp, LPARAM) {
        if (msg != WM_REUSE_DROP_DONE) return;
        say("drop done word " + std::to_string(static_cast<unsigned>(wp)));
        if (state->fileMode) reportCopy(p.getDocument());
        if (state->fileMode && state->bend && state->wrapper && p.getDocument()) {
            // The dropped copy is bent into place as soon as it is in.
            // The copy's sketch is logged as the drop left it and as the bend
            // leaves it.
            moModel_c* target = p.getDocument()->getEditTargetModel();
            moFabricatedRoute_c* copy = routeOf(target);
            const moComponent_c* owner = target ? target->getOwnerComponent() : nullptr;
            auto* top = p.getDocument()->isAssemblyDoc() ? static_cast<uiAssemblyDoc_c*>(p.getDocument()) : nullptr;
            std::string why;
            if (owner) hostRouting_c::logSketch(top, owner->name(), &why);
            say("bend answered " + std::to_string(state->wrapper->repositionJunctionPointsAndAddTangents(copy)));
            if (owner) hostRouting_c::logSketch(top, owner->name(), &why);
        }
        p.close(PAGE_IDOK);
    };
    page.onClose = [state](uiDvePage_c&, int result) {
        if (reUseRouteDragDropCmd_c* cmd = state->live(); cmd && result != PAGE_IDOK) cmd->OnCancelFromDve();
    };
    if (!startDrag(page, *state, a.names)) say("started no drag");
}
}  // namespace

void registerReUsePage(pageRegistry_c& reg) {
    reg.registerBehaviour(kTemplate, reUsePage);
}
