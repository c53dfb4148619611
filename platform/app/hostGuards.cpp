/*
 * Turns a host state, given as a name and a whole number, into the flag, setter call or
 * process-wide switch that holds it. Process-wide states are tried first and return before the
 * document is looked at. The rest go through one chain of names that reaches the document, its
 * edit-target model, the edited route or the routing controller. A name or value that does not fit
 * leaves through scriptFail with its reason, before anything is set.
 */
#include "app/hostGuards.h"
#include "app/CAmApp.h"
#include "app/hostScriptSupport.h"
#include "app/uiEnvironment.h"
#include "log/hostLog.h"
#include "model/moRouteAssembly.h"
#include "sketch/sgSolveStatusDefault.h"
#include "sketch/sgSplineKind.h"
#include "sketch/sgSplineRefusal.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uoSketch.h"

#include <memory>

namespace {
// The document that stands for a shrink-wrap sub-assembly edited in context;
// one per process is enough for the guards, which only ask what it is.
uiAssemblyDoc_c* shrinkWrapSubassembly() {
    // Made on the first call and kept by this static pointer, so callers get a bare pointer they
    // must not delete, and several documents may share it.
    static std::unique_ptr<uiAssemblyDoc_c> doc;
    if (!doc) {
        doc = std::make_unique<uiAssemblyDoc_c>();
        doc->SetTitle(CString(L"shrink-wrap sub-assembly"));
        doc->m_shrinkWrap = 1;
    }
    return doc.get();
}
}  // namespace

int setHostGuard(uiModelDoc_c* doc, const std::string& name, int value, std::string* why) {
    if (name == "libFeatWnd") {
        // Any non-zero value counts as 1, and this state returns without the log line that the
        // others write.
        uiEnvironment_c::get()->m_libFeatWnd = value ? 1 : 0;
        return 1;
    }
    if (name == "refuseSplines") {
        if (value < 0) return scriptFail(why, "refuseSplines needs a count of 0 or more");
        sg_RefuseSplinesFrom(value);
        hostLogLine("host state " + name + " = " + std::to_string(value));
        return 1;
    }
    if (name == "oldSplines") {
        if (value != 0 && value != 1) return scriptFail(why, "oldSplines needs 0 or 1");
        sg_MakeOldSplines(value);
        hostLogLine("host state " + name + " = " + std::to_string(value));
        return 1;
    }
    if (name == "solveStatus") {
        if (value < 0 || value > 3) return scriptFail(why, "solveStatus needs 0, 1, 2 or 3");
        sg_SolveStatusFrom(value);
        hostLogLine("host state " + name + " = " + std::to_string(value));
        return 1;
    }
    // The states above work with a null document; everything below dereferences it.
    if (!doc) return scriptFail(why, "no document for host state " + name);
    moModel_c* target = doc->getEditTargetModel();
    auto* route = isRouteAssembly(target) ? static_cast<moRouteAssembly_c*>(target) : nullptr;
    // Negative numbers switch a state on too: -1 gives true. Only lockWord and version take the
    // number itself.
    bool on = value != 0;
    if (name == "blockModify")
        doc->blockMan().setBlockState(on ? uiBlockMan_c::BS_MODIFY_BLOCK : uiBlockMan_c::BS_NONE);
    else if (name == "block33567") doc->blockMan().setBlockedId(33567, on);
    else if (name == "block33568") doc->blockMan().setBlockedId(33568, on);
    else if (name == "viewOnly") doc->m_openedViewOnly = on;
    else if (name == "shrinkWrap") doc->m_shrinkWrap = on;
    else if (name == "abbrView") doc->m_abbrView = on;
    else if (name == "lockWord") doc->m_lockWord = value;
    else if (name == "routeCompWiz") doc->setRouteCompWizDlgActive(on);
    else if (name == "editLDR") {
        // The kind must be checked before the static_cast, which is valid only for an assembly
        // document.
        if (!modelDocState_c::isAssemblyDoc(doc)) return scriptFail(why, "editLDR needs an assembly");
        static_cast<uiAssemblyDoc_c*>(doc)->setEditLDR(on);
    } else if (name == "shrinkWrapSubassembly") doc->m_editDocument = on ? shrinkWrapSubassembly() : nullptr;
    else if (name == "locked" || name == "ready" || name == "editRefused") {
        if (!target) return scriptFail(why, name + " needs a model");
        if (name == "locked") target->setLocked(on);
        else if (name == "ready") target->setReady(on);
        else target->setEditRestriction(on ? 1 : 0);
    } else if (name == "flattened" || name == "electricalCheckFails") {
        // A null route covers both a missing edit target and one that is no route sub-assembly.
        if (!route) return scriptFail(why, name + " needs an edited route sub-assembly");
        if (name == "flattened") route->setFlattened(on);
        else route->setElectricalRouteCheckFails(on);
    } else if (name == "pretendSketch") {
        // Only switching on needs a sketch; 0 passes null, so the state can be cleared after the
        // sketch has closed.
        if (on && !doc->getSketchInProgress()) return scriptFail(why, "pretendSketch needs a sketch in edit");
        uoSketch::setPretendEditingSketch(on ? doc->getSketchInProgress() : nullptr);
    } else if (name == "routing") {
        uiRouteAppCtrl_c* ctrl =
            modelDocState_c::isAssemblyDoc(doc) ? static_cast<uiAssemblyDoc_c*>(doc)->getActiveRouteApp() : nullptr;
        if (!ctrl) return scriptFail(why, "routing needs an assembly with routing loaded");
        ctrl->setAmRouting(on);
    } else if (name == "version") {
        if (value <= 0) return scriptFail(why, "version needs a host version above 0");
        doc->setVersionNumber(value);
    } else return scriptFail(why, "unknown host state " + name);
    // Logs the number as given, so viewOnly set with 5 reads "= 5" although the flag is just on.
    hostLogLine("host state " + name + " = " + std::to_string(value));
    return 1;
}
