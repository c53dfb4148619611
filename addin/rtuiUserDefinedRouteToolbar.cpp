/*
 * Hands the base class a fixed table of six user-defined route items. Command 20761 also appears
 * in the piping and tubing tables, but under another key in each, so the key tells the entries
 * apart.
 */
#include "addin/rtuiUserDefinedRouteToolbar.h"

#include <iterator>

IMPLEMENT_DYNAMIC(rtuiUserDefinedRouteToolbar_c, rtuiApiToolbar_c)

namespace {
// key, name, hint, tooltip, image, option, command id, old-set image and option
const rtuiApiToolbar_c::item_s kItems[] = {
    {43511, 29775, 29782, 29775, 0, 3, 29775, 0, 3}, {43510, 29776, 29783, 29776, 1, 3, 29776, 1, 3},
    {43509, 20761, 20762, 20761, 2, 3, 20761, 2, 3}, {43508, 29777, 29784, 29777, 3, 3, 29777, 3, 3},
    {43507, 29779, 29780, 29779, 4, 3, 29779, 4, 3}, {43506, 29770, 29781, 29770, 5, 3, 29770, 5, 3},
};
}  // namespace

int rtuiUserDefinedRouteToolbar_c::addCommandItems(ICommandGroup* group) {
    return addItems(group, kItems, static_cast<int>(std::size(kItems)));
}
