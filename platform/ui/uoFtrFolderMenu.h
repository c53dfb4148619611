#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

#include <utility>
#include <vector>

class moFtrFolder_c;

// The host's own part of the right-mouse menu of a picked feature folder,
// which the selection object of a folder of a special kind (a spool)
// extends with items of its own.
class QMLAPI uoFtrFolderMenu_c {
public:
    // The host's command that dissolves a folder: its members stay, the
    // folder goes. A spool folder's object makes its own undo step for it.
    static constexpr int kCmdDissolveFolder = 32803;
    // Adds the items every folder offers (each once, logged as "popup item
    // ID TEXT"); answers 1, or 0 without a folder or list.
    static int doPopup(const moFtrFolder_c* folder, std::vector<std::pair<int, CString>>* items);
    // The host's feature query of a folder: 1 for a folder of the tree's
    // features (it holds features and no component), 0 for a folder of
    // components.
    static int isFeatureFolder(const moFtrFolder_c* folder);
};
