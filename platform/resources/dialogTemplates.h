#pragma once
#include "qmlexport.h"
#include "ui/su_CDialog.h"

#include <map>

// Controls of the host's modeless dialog templates with their rectangles
// (client pixels) and the template's client size; null for a template
// the host does not have.
struct dialogTemplate_s {
    int width = 0, height = 0;
    std::map<int, dlgRect_s> controls;
};
QMLAPI const dialogTemplate_s* findDialogTemplate(int templateId);
