#include "ui/uiEditInContext.h"
#include "app/CAmApp.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"

namespace {
std::vector<uiEditInContextNotice_s>& notices() {
    static std::vector<uiEditInContextNotice_s> sent;
    return sent;
}

// The model is the document's own or lies somewhere below it.
bool shows(const moModel_c* in, const moModel_c* model, int depth) {
    if (!in || depth > 64) return false;
    if (in == model) return true;
    for (const moComponent_c* c : in->getComponents())
        if (shows(c->getModel(0), model, depth + 1)) return true;
    return false;
}
}  // namespace

void ui_EditInContextBroadcast(const moModel_c* model, const std::bitset<128>& flags) {
    notices().push_back({model, flags});
    hostLogLine("edit in context broadcast");
    // Every open document that shows the model hears of it: a change of
    // its folders makes their feature trees again.
    CAmApp* app = model && flags.test(kEditInContextFolders) ? am_GetApp() : nullptr;
    if (!app) return;
    const std::vector<uiModelDoc_c*> docs = app->documents();
    for (uiModelDoc_c* doc : docs)
        if (doc && shows(doc->getModel(), model, 0)) uiBrowserMgr_c::buildTree(doc, nullptr, 0, 0, true);
}

const std::vector<uiEditInContextNotice_s>& ui_EditInContextNotices() {
    return notices();
}

void ui_ClearEditInContextNotices() {
    notices().clear();
}
