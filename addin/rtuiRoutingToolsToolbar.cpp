/*
 * Hands the base class a fixed table of eighteen routing tool items. The new image index equals
 * the row's position, while the old-set index is one higher, as in the first row with 0 and 1; the
 * last row breaks this with -1 and option 1. A row put in the middle therefore shifts the image
 * indexes after it.
 */
#include "addin/rtuiRoutingToolsToolbar.h"
#include "pagedata/routeCommandIds.h"

#include <iterator>

IMPLEMENT_DYNAMIC(rtuiRoutingToolsToolbar_c, rtuiApiToolbar_c)

namespace {
// key, name, hint, tooltip, image, option, command id, old-set image and option
// (Split Route's name, tooltip and command are all its command id)
const rtuiApiToolbar_c::item_s kItems[] = {
    {43614, 58844, 24853, 58844, 0, 3, 20636, 1, 3},
    {43613, 20813, 24851, 20813, 1, 3, 20813, 2, 3},
    {43612, 20814, 24852, 20814, 2, 3, 20814, 3, 3},
    {42662, 31870, 31870, 31870, 3, 3, 31870, 4, 3},
    {43611, 20608, 20609, 20608, 4, 3, 20608, 5, 3},
    {43610, 58697, 58698, 58697, 5, 3, 58697, 6, 3},
    {43609, 20759, 20760, 20759, 6, 3, 20759, 7, 3},
    {52570, 31552, 31551, 31552, 7, 3, 31552, 8, 3},
    {43608, 20610, 20611, 20610, 8, 3, 20610, 9, 3},
    {43607, 20614, 20615, 20614, 9, 3, 20614, 10, 3},
    {43605, 20612, 20613, 20612, 10, 3, 20612, 11, 3},
    {43604, 20757, 20758, 20757, 11, 3, 20757, 12, 3},
    {43603, 20632, 20633, 20632, 12, 3, 20632, 13, 3},
    {43602, kCmdSplitRoute, 20617, kCmdSplitRoute, 13, 3, kCmdSplitRoute, 14, 3},
    {43601, 28872, 28873, 28872, 14, 3, 28872, 15, 3},
    {43600, 29618, 29619, 29618, 15, 3, 29618, 16, 3},
    {43599, 18781, 18782, 18781, 16, 3, 18781, 17, 3},
    {43598, 20703, 24850, 20703, 17, 3, 20703, -1, 1},
};
}  // namespace

int rtuiRoutingToolsToolbar_c::addCommandItems(ICommandGroup* group) {
    // The count follows the array, so the table alone decides how many items are added.
    return addItems(group, kItems, static_cast<int>(std::size(kItems)));
}
