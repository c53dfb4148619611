/*
 * Adds the dissolve command to a folder's menu and tells folders of features from other folders.
 */
#include "ui/uoFtrFolderMenu.h"
#include "log/hostLog.h"
#include "model/moFtrFolder.h"
#include "resources/stringTable.h"

#include <algorithm>
#include <string>

int uoFtrFolderMenu_c::doPopup(const moFtrFolder_c* folder, std::vector<std::pair<int, CString>>* items) {
    if (!folder || !items) return 0;
    // The command number decides, not the text: an item already listed under it keeps its place
    // and wording, and nothing is logged.
    if (std::none_of(items->begin(), items->end(), [](const auto& i) { return i.first == kCmdDissolveFolder; })) {
        const CString text = ut_LoadString(kCmdDissolveFolder);
        items->emplace_back(kCmdDissolveFolder, text);
        hostLogLine("popup item " + std::to_string(kCmdDissolveFolder) + " " + toUtf8(text.str()));
    }
    return 1;
}

int uoFtrFolderMenu_c::isFeatureFolder(const moFtrFolder_c* folder) {
    // An empty folder answers 0, and so does one that holds both features and components.
    return folder && folder->getIncludedComponents().empty() && !folder->getIncludedFeatures().empty() ? 1 : 0;
}
