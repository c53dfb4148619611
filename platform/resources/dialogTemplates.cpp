#include "resources/dialogTemplates.h"

namespace {
constexpr int kButton = 26;
constexpr int kPicture = 20, kField = 64, kSpin = 14, kRowHeight = 20, kGap = 4;

void addButton(dialogTemplate_s& t, int id, long x, long y) {
    t.controls[id] = {x, y, x + kButton, y + kButton};
}

// A value group: picture, edit field and spin control in a row.
void addGroup(dialogTemplate_s& t, int picture, long y) {
    long x = 5;
    t.controls[picture] = {x, y, x + kPicture, y + kRowHeight};
    x += kPicture + kGap;
    t.controls[picture + 1] = {x, y, x + kField, y + kRowHeight};
    x += kField;
    t.controls[picture + 2] = {x, y, x + kSpin, y + kRowHeight};
}

// The form-board edit tools: the tool buttons go into one row at run time;
// under the row, the panels of the checked tool.
dialogTemplate_s formBoardTools() {
    dialogTemplate_s t;
    t.width = 200;
    t.height = 41;
    for (int id : {48219, 48220, 48221, 48222, 48225, 48226}) addButton(t, id, 5, 10);
    const long panelTop = 45;
    addGroup(t, 48227, panelTop);                                                                // panel 6
    for (int i = 0; i < 3; ++i) addGroup(t, 48230 + 3 * i, panelTop + i * (kRowHeight + kGap));  // panel 7
    long x = 5;
    for (int id : {48286, 48284, 48285, 48050}) {  // panel 8
        addButton(t, id, x, panelTop);
        x += kButton;
    }
    addGroup(t, 48239, panelTop + kButton + kGap);
    for (int i = 0; i < 3; ++i) addGroup(t, 48242 + 3 * i, panelTop + i * (kRowHeight + kGap));  // panel 28
    addButton(t, 48223, 5, panelTop);                                                            // panel 35
    addButton(t, 48224, 5 + kButton, panelTop);
    return t;
}
}  // namespace

const dialogTemplate_s* findDialogTemplate(int templateId) {
    static const std::map<int, dialogTemplate_s> templates = {{27113, formBoardTools()}};
    auto it = templates.find(templateId);
    return it == templates.end() ? nullptr : &it->second;
}
