// The spool page (55007): it builds the spool command attached to itself
// and fills it as a person does: the name, colour and adjoining components
// typed on it (the words of its scripted answer: spool NAME [colour C]
// [adjoining NAME...]), the spool's components and segments from the
// selection (when it edits a spool folder, the folder's own first). It asks
// the command to check the lists: a refusal shows the reason in a message
// box and cancels; otherwise OK makes or updates the spool.
#include "app/hostSpoolScript.h"
#include "app/messageBox.h"
#include "fabrication/uiCreateOrEditSpoolCmd.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRoutingSpoolFolder.h"
#include "pagedata/editSpoolClosure.h"
#include "pagedata/routePageIds.h"
#include "sketch/utStatus.h"
#include "ui/dlgLoader.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"

#include <string>

namespace {

void say(const std::string& text) {
    hostLogLine("page " + std::to_string(kPageSpool) + " " + text);
}

// The component of that name in the top assembly or in the edited model.
moComponent_c* componentNamed(uiAssemblyDoc_c* top, const CString& name) {
    if (moComponent_c* c = top->findComponentByName(name)) return c;
    moModel_c* edited = top->getEditTargetModel();
    return edited ? edited->findComponentByName(name) : nullptr;
}

void spoolPage(uiDvePage_c& page) {
    auto* closure = static_cast<editSpoolClosure_c*>(page.getClosure());
    moRoutingSpoolFolder_c* folder = closure ? closure->m_spoolFolder : nullptr;
    uiModelDoc_c* doc = page.getDocument();
    if (!doc || !modelDocState_c::isAssemblyDoc(doc)) {
        say("has no assembly to work on");
        page.close(PAGE_IDCANCEL);
        return;
    }
    auto* top = static_cast<uiAssemblyDoc_c*>(doc);
    pageAnswer_s answer;
    const bool answered = pageRegistry_c::get().takeAnswer(kPageSpool, &answer);
    if (answered && answer.kind != pageAnswer_s::pick) {
        pageRegistry_c::postAnswer(page, answer);
        return;
    }
    // The words typed on the page.
    std::string words;
    for (size_t i = 1; i < answer.names.size(); ++i) words += toUtf8(answer.names[i].str()) + " ";
    hostSpoolWords_s typed;
    if (answered && (answer.names.empty() || toUtf8(answer.names[0].str()) != "spool" ||
                     !parseHostSpoolWords(words, &typed, "page spool").empty())) {
        say("does not know its answer");
        page.close(PAGE_IDCANCEL);
        return;
    }

    auto* cmd = new uiCreateOrEditSpoolCmd_c(top);
    cmd->setPageAttached(1);
    if (!cmd->run()) {
        page.close(PAGE_IDCANCEL);
        return;
    }
    CString name = folder ? folder->getName() : CString();
    if (!typed.name.empty()) name = CString(fromUtf8(typed.name));
    if (folder) {
        cmd->setSpoolFolder(folder);
        cmd->setSpoolColor(folder->getColor());
        cmd->setAdjoiningCompColor(folder->getAdjoiningColor());
        for (moBaseRouteProperty_c* s : folder->getSegments()) cmd->addRouteSegment(s);
        for (moComponent_c* c : folder->getSpoolComponents()) cmd->addSpoolComponents(c);
        for (moComponent_c* c : folder->getAdjoiningComponents()) cmd->addAdjoiningComponents(c);
    }
    if (answered) {
        cmd->setSpoolColor(typed.colour);
        cmd->setAdjoiningCompColor(typed.colour);
    }
    cmd->setSpoolName(name);
    cmd->addSelection(top->getSelectionMan(), name, cmd->getSpoolColor());
    for (const std::string& n : typed.adjoining) {
        moComponent_c* c = componentNamed(top, CString(fromUtf8(n)));
        if (!c || !cmd->addAdjoiningComponents(c)) say("refuses adjoining " + n);
    }
    say("spool " + toUtf8(name.str()) + (folder ? " (edited)" : "") + ": " +
        std::to_string(cmd->getSpoolComponents().size()) + " components, " +
        std::to_string(cmd->getAdjoiningComponents().size()) + " adjoining, " +
        std::to_string(cmd->getSegments().size()) + " segments");
    utStatus_c status;
    if (!cmd->isValidDataForSpool(&status)) {
        ui_MessageBoxId(status.getMsgId(), MB_ICONEXCLAMATION);
        cmd->OnCancelFromDve();
        page.close(PAGE_IDCANCEL);
        return;
    }
    cmd->OnOkFromDve();
    page.close(PAGE_IDOK);
}

}  // namespace

void registerSpoolPage(pageRegistry_c& reg) {
    reg.registerBehaviour(kPageSpool, spoolPage);
}
