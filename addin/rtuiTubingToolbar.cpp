/*
 * Hands the base class a fixed table of ten tubing items. Key 43633 must stay in step with
 * OnDeriveSpoolTubeUpdate, which relabels that entry by its key.
 */
#include "addin/rtuiTubingToolbar.h"

#include <iterator>

IMPLEMENT_DYNAMIC(rtuiTubingToolbar_c, rtuiApiToolbar_c)

namespace {
// key, name, hint, tooltip, image, option, command id, old-set image and option
const rtuiApiToolbar_c::item_s kItems[] = {
    {43640, 20582, 20583, 20582, 0, 3, 20582, 0, 3}, {43639, 20628, 20629, 20628, 1, 3, 20628, 1, 3},
    {43638, 20763, 20764, 20763, 2, 3, 20763, 2, 3}, {43637, 20761, 20762, 20761, 3, 3, 20761, 3, 3},
    {43636, 23729, 24718, 23729, 4, 3, 23729, 4, 3}, {43635, 20570, 24768, 20570, 5, 3, 20570, 5, 3},
    {43634, 20572, 24771, 20572, 6, 3, 20572, 6, 3}, {43633, 59151, 30422, 59151, 7, 3, 59151, 7, 3},
    {43632, 10833, 10835, 10833, 8, 3, 10833, 8, 3}, {43631, 49037, 30439, 49037, 9, 3, 49037, 9, 3},
};
}  // namespace

int rtuiTubingToolbar_c::addCommandItems(ICommandGroup* group) {
    // The count is taken from the array itself, so a row can be added or removed without a change
    // here.
    return addItems(group, kItems, static_cast<int>(std::size(kItems)));
}
