/*
 * Places a component in a folder, moving it in the model's tree first where needed and adding it
 * to the member list last, so the count of members excludes it.
 */
#include "model/moFolderFiling.h"
#include "model/moComponent.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"

#include <algorithm>

void moFileInFolder(moModel_c* model, moFtrFolder_c* folder, moComponent_c* comp) {
    if (!model || !folder || !comp) return;
    const std::vector<moComponent_c*>& in = folder->getIncludedComponents();
    if (std::find(in.begin(), in.end(), comp) != in.end()) return;
    if (comp->parent() == model && folder->getTreePosition() >= 0) {
        const auto own =
            std::count_if(in.begin(), in.end(), [&](const moComponent_c* c) { return c->parent() == model; });
        // A folder at position 5 with two of the model's own components has its end tag at 7.
        const int endTag = folder->getTreePosition() + static_cast<int>(own);
        // Right before the end tag already, it stays.
        if (const int at = model->getFeaturePosition(comp); at != endTag && at + 1 != endTag)
            model->moveFeatureTo(comp, endTag);
        // Read back after the move, which can shift positions.
        if (own == 0) folder->setTreePosition(model->getFeaturePosition(comp));
    }
    folder->moveToEndTag(comp);
}
