#pragma once
#include "qmlexport.h"

#include <vector>

class moComponent_c;
class moFtrFolder_c;

// The host's feature-folder command.
class QMLAPI uiFtrFolderCmd_c {
public:
    // A new folder in the model that holds the first component, with the
    // components inside it; the three ints are the host's and not used.
    // Null for an empty list or a component outside any model. Logged as
    // "feature folder created <name>".
    static moFtrFolder_c* createFolder(const std::vector<moComponent_c*>& comps, int, int, int);
};
