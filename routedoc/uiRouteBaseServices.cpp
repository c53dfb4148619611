// Services of the route document's base that need no route model: a
// component by reference name, the component file dialog and the route
// component records of a document's storage.
#include "afx/suObList.h"
#include "app/messageBox.h"
#include "app/suFullPath.h"
#include "model/moAssembly.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteBase.h"
#include "routeservices/routeMessageIds.h"
#include "routing/SAXRoutingContentHandler.h"
#include "routing/elecDataStreamManager.h"
#include "routing/suFileStorage.h"
#include "ui/suFileDialogWithPreview.h"
#include "ui/uiRouteCompData.h"
#include "win/files.h"

#include <string>

namespace {
constexpr int kNoComponentOfRefName = 12693;
constexpr int kRouteComponentStream = 32;
constexpr unsigned kDialogFlags = 0x200002;
constexpr unsigned kDialogMoreFlags = 0x12000004;
const wchar_t* const kComponentFilter = L"part (qmlprt) |*.qmlprt| Assembly Files  (*.qmlasm) |*.qmlasm||";
}  // namespace

// Takes the first match. A lookup that succeeds with an empty list gives null silently; only a
// failed lookup shows the message.
moComponent_c* uiRouteBase_c::getComponentByRefName(moAssembly_c* assembly, const CString& refName) {
    suObList found(10);
    if (moAssembly_c::moGetCompByRefName(assembly, refName, &found))
        return found.IsEmpty() ? nullptr : static_cast<moComponent_c*>(found.GetHead());
    ui_MessageBoxId(kNoComponentOfRefName, MB_ICONEXCLAMATION);
    return nullptr;
}

// Answers 1 with the chosen path in out, or 0 with out emptied. The current folder belongs to the
// whole process, so it is saved before the dialog and put back on either outcome.
int uiRouteBase_c::browseForComponentFile(CString& out, const CString& startPath, void*, const CString& title,
                                          int changeFolder) {
    // Mid(1) drops the leading character, so ".abc" becomes "abc"; the dot is added again where
    // the extension is appended.
    const CString ext = ut_LoadString(kStrPartExtension).Mid(1);
    const CString initial = suFullPath_c(startPath).getName();
    CString library;
    getRouteLibraryPath(library);
    // The current folder, in a buffer of the size it needs; it is put back
    // only when it could be read.
    std::wstring saved;
    const unsigned need = GetCurrentDirectoryW(0, nullptr);
    if (need > 0) {
        saved.resize(need);
        const unsigned got = GetCurrentDirectoryW(need, saved.data());
        // The first call counts the terminating null and the second does not: for "C:\Parts" need
        // is 9 and got is 8, so the string is cut to 8. A got of need or more means the folder's
        // path grew between the calls, and the text is dropped.
        saved.resize(got > 0 && got < need ? got : 0);
    }
    if (changeFolder) SetCurrentDirectoryW(library.str().c_str());
    suFileDialogWithPreview dlg(1, kComponentFilter, initial.str().c_str(), kDialogFlags, kDialogMoreFlags,
                                kComponentFilter, title.str().c_str(), nullptr);
    dlg.setInitialFolder(library);
    dlg.setOwnSwitch(1);
    const int result = dlg.DoModal();
    // Runs even when changeFolder is 0, because a file dialog can move the current folder itself.
    if (!saved.empty()) SetCurrentDirectoryW(saved.c_str());
    if (result != 1) {
        out = CString();
        return 0;
    }
    out = dlg.GetPathName();
    if (suFullPath_c(out).getExtension().IsEmpty()) out += CString(L".") + ext;
    return 1;
}

// Appends to out without clearing it, and adds nothing when the stream cannot be loaded. The
// IsKindOf test is what makes the later cast to uiModelDoc_c valid.
void uiRouteBase_c::readRouteComponentData(uiBaseDoc_c* doc, suObList* out) {
    if (!doc || !out || !doc->IsKindOf(RUNTIME_CLASS(uiModelDoc_c))) return;
    elecDataStreamManager_c manager;
    suFileStorage storage(&static_cast<uiModelDoc_c*>(doc)->storages());
    SAXRoutingContentHandler_c* handler = nullptr;
    if (!manager.loadFromNode(kRouteComponentStream, &storage, nullptr, &handler, nullptr, 0, 0) || !handler) return;
    for (const auto& r : handler->routeComponentRecords()) {
        // The constructor takes the texts in the order 0, 2, 3, 1, not in their stored order; the
        // second integer goes in through its setter.
        auto* data = new uiRouteCompData_c(r.texts[0], r.texts[2], r.texts[3], r.texts[1], r.ints[0]);
        data->setSecondInt(r.ints[1]);
        out->AddTail(data);
    }
}
