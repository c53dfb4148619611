#pragma once
#include "qmlexport.h"

#include <bitset>
#include <vector>

class moModel_c;

// The host's notice that a model changed, to the documents that edit it in
// context: the model and the kinds of change (128 flags). Every open
// document whose model is the model or holds it hears of it: a change of
// the model's folders rebuilds its feature tree. The notices sent since the
// host started are kept, in order, for whoever asks. Each is logged as
// "edit in context broadcast".
// The flag a change of the model's feature folders (a spool made, dissolved
// or taken back) is sent with.
constexpr int kEditInContextFolders = 7;
struct uiEditInContextNotice_s {
    const moModel_c* model = nullptr;
    std::bitset<128> flags;
};
QMLAPI void ui_EditInContextBroadcast(const moModel_c* model, const std::bitset<128>& flags);
QMLAPI const std::vector<uiEditInContextNotice_s>& ui_EditInContextNotices();
// The host forgets its notices when it stops.
QMLAPI void ui_ClearEditInContextNotices();
