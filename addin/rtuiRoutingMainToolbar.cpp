#include "addin/rtuiRoutingMainToolbar.h"
#include "addin/routingMenus.h"
#include "app/CAmApp.h"
#include "ui/CMainFrame.h"

#include <iterator>

IMPLEMENT_DYNAMIC(rtuiRoutingMainToolbar_c, rtuiApiToolbar_c)

namespace {
// key, name, hint, tooltip, image, option, command id, old-set image and option
const rtuiApiToolbar_c::item_s kItems[] = {
    {42656, 24282, 21123, 21123, 0, 2, 40752, 1, 2}, {42657, 30629, 21125, 21125, 1, 2, 40754, 2, 2},
    {42658, 24281, 21124, 21124, 2, 2, 40753, 3, 2}, {42659, 29778, 30773, 30773, 3, 2, 41655, -1, 0},
    {42660, 30434, 21127, 21127, 4, 2, 41646, 4, 2},
};
}  // namespace

int rtuiRoutingMainToolbar_c::addCommandItems(ICommandGroup* group) {
    return addItems(group, kItems, static_cast<int>(std::size(kItems)));
}

// Just after the host's menu number 4 in the menu bar: one place further
// with a document open, three without.
int rtuiRoutingMainToolbar_c::getPosition() {
    CWnd* w = AfxGetMainWnd();
    int pos = findMenuPositionByText(w ? w->GetMenu() : nullptr, am_GetApp()->getMenuTitle(4));
    return pos + (am_GetApp()->activeRecipeDoc() ? 1 : 3);
}
