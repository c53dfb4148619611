// Stand-in of the outside page library: the property pages of routing,
// opened by template id. Each page reads its closure, logs what it shows and
// then does what the script or test queued for its template; without an
// answer it is done at once (play-back).
#include "afx/CObject.h"
#include "app/CAmApp.h"
#include "app/appRouteDocCreator.h"
#include "app/hostLog.h"
#include "commandmap/dveRouteExtendClosure.h"
#include "commandmap/uiSelRouteClosure.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "ui/dlgLoader.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "win/moduleLoader.h"
#include <string>

namespace {

void answerOrClose(uiDvePage_c& page) {
    pageAnswer_s a;
    if (!pageRegistry_c::get().takeAnswer(page.getTemplateId(), &a)) {
        page.close(PAGE_IDOK);
        return;
    }
    pageRegistry_c::postAnswer(page, a);
}

std::string idOf(const uiDvePage_c& page) { return std::to_string(page.getTemplateId()); }

// The chosen route sub-assembly becomes the one edited in place, with a
// route document made by the host's creator as the active route.
void makeRouteEdited(uiDvePage_c& page, moComponent_c* ref) {
    uiModelDoc_c* doc = page.getDocument();
    moModel_c* m = ref ? ref->getModel(1) : nullptr;
    if (!doc || !isRouteAssembly(m)) return;
    hostLogLine("page " + idOf(page) + " route chosen " + toUtf8(ref->name().str()));
    doc->setEditTargetModel(m);
    m->setEditedInPlace(1);
    if (!modelDocState_c::isAssemblyDoc(doc)) return;
    auto* asmDoc = static_cast<uiAssemblyDoc_c*>(doc);
    uiRouteAppCtrl_c* ctrl = asmDoc->getActiveRouteApp();
    moFabricatedRoute_c* route = static_cast<moRouteAssembly_c*>(m)->getRoute();
    if (!ctrl || !route || !CAmApp::routeDocCreator) return;
    uiBaseDoc_c* rd = CAmApp::routeDocCreator->newUiRouteFab_c(route, doc);
    if (rd && rd->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))) {
        ctrl->setActiveRoute(static_cast<uiAssemblyDoc_c*>(rd), 1);
        ctrl->setAmRouting(1);
    } else {
        delete rd;
    }
}

void selectRoutePage(uiDvePage_c& page) {
    auto* c = static_cast<uiSelRouteClosure_c*>(page.getClosure());
    std::string names;
    int n = 0;
    if (c && c->m_candidates)
        for (POSITION p = c->m_candidates->GetHeadPosition(); p;) {
            auto* ref = static_cast<moComponent_c*>(c->m_candidates->GetNext(p));
            names += (n++ ? ", " : ": ") + toUtf8(ref->name().str());
        }
    hostLogLine("page " + idOf(page) + " offers " + std::to_string(n) + " route" + (n == 1 ? "" : "s") + names +
                (c ? " (route type " + std::to_string(c->m_routeType) + ")" : ""));
    page.onChoose = [](uiDvePage_c& p, int item) {
        auto* cl = static_cast<uiSelRouteClosure_c*>(p.getClosure());
        if (!cl || !cl->m_candidates || item < 1 || item > cl->m_candidates->GetCount()) {
            hostLogLine("page " + idOf(p) + " has no route " + std::to_string(item));
            return;
        }
        POSITION pos = cl->m_candidates->GetHeadPosition();
        CObject* chosen = nullptr;
        for (int i = 0; i < item && pos; ++i) chosen = cl->m_candidates->GetNext(pos);
        makeRouteEdited(p, static_cast<moComponent_c*>(chosen));
    };
    answerOrClose(page);
}

void routeExtendPage(uiDvePage_c& page) {
    if (auto* c = static_cast<dveRouteExtendClosure_c*>(page.getClosure()))
        hostLogLine("page " + idOf(page) + " route extend mode " + std::to_string(c->m_mode) + " auto route " +
                    std::to_string(c->m_autoRoute) + " keep segment " + std::to_string(c->m_keepSegment));
    answerOrClose(page);
}

}  // namespace

QML_EXTERN_C int DllMain(HINSTANCE, unsigned reason, void*) {
    pageRegistry_c& reg = pageRegistry_c::get();
    if (reason == DLL_PROCESS_ATTACH) {
        reg.registerBehaviour(9683, selectRoutePage);
        for (int id : {7263, 22118, 52284}) reg.registerBehaviour(id, routeExtendPage);
        reg.setFallbackBehaviour(answerOrClose);
    } else if (reason == DLL_PROCESS_DETACH) {
        reg.unregisterAll();
    }
    return 1;
}
