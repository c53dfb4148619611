#include "ui/uiEditInContext.h"
#include "log/hostLog.h"

namespace {
std::vector<uiEditInContextNotice_s>& notices() {
    static std::vector<uiEditInContextNotice_s> sent;
    return sent;
}
}  // namespace

void ui_EditInContextBroadcast(const moModel_c* model, const std::bitset<128>& flags) {
    notices().push_back({model, flags});
    hostLogLine("edit in context broadcast");
}

const std::vector<uiEditInContextNotice_s>& ui_EditInContextNotices() {
    return notices();
}

void ui_ClearEditInContextNotices() {
    notices().clear();
}
