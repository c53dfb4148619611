/*
 * Hands the base class a fixed table of ten piping items. Key 43643 must stay in step with
 * OnDeriveSpoolUpdate, which relabels that entry by its key.
 */
#include "addin/rtuiPipingToolbar.h"

#include <iterator>

IMPLEMENT_DYNAMIC(rtuiPipingToolbar_c, rtuiApiToolbar_c)

namespace {
// key, name, hint, tooltip, image, option, command id, old-set image and option
const rtuiApiToolbar_c::item_s kItems[] = {
    {43651, 20578, 20579, 20578, 0, 3, 20578, 0, 3}, {43650, 20626, 20627, 20626, 1, 3, 20626, 1, 3},
    {43649, 20761, 20762, 20761, 2, 3, 20761, 2, 3}, {43648, 23728, 24717, 23728, 3, 3, 23728, 3, 3},
    {43647, 5100, 30436, 5100, 4, 3, 5100, 4, 3},    {43646, 58694, 58695, 58694, 5, 3, 58694, 5, 3},
    {43645, 20569, 24767, 20569, 6, 3, 20569, 6, 3}, {43644, 20571, 24770, 20571, 7, 3, 20571, 7, 3},
    {43643, 59151, 30437, 59151, 8, 3, 59151, 8, 3}, {43642, 58284, 58285, 58284, 9, 3, 58284, 9, 3},
};
}  // namespace

int rtuiPipingToolbar_c::addCommandItems(ICommandGroup* group) {
    // The count is taken from the array itself, so a row can be added or removed without a change
    // here.
    return addItems(group, kItems, static_cast<int>(std::size(kItems)));
}
