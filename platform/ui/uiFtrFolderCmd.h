#pragma once
#include "qmlexport.h"

#include <vector>

class moComponent_c;
class moFeature_c;
class moFtrFolder_c;
class moModel_c;

// The host's feature-folder command.
class QMLAPI uiFtrFolderCmd_c {
public:
    // A new folder in the model that holds the first component, with the
    // components inside it; the three ints are the host's and not used.
    // Null for an empty list or a component outside any model. Logged as
    // "feature folder created <name>".
    static moFtrFolder_c* createFolder(const std::vector<moComponent_c*>& comps, int, int, int);
    // The same in the given model's tree (the tree of an assembly that
    // files components of its sub-assemblies): components the model does
    // not hold at any level are left out; null when none is left or there
    // is no model.
    static moFtrFolder_c* createFolder(moModel_c* model, const std::vector<moComponent_c*>& comps, int, int, int);
    // The same for features of the model's tree; null for an empty list or
    // no model.
    static moFtrFolder_c* createFolder(moModel_c* model, const std::vector<moFeature_c*>& features, int, int, int);
};
