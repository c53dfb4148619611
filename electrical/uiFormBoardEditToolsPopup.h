#pragma once
#include "qmlexport.h"

// The form-board edit tools popup of a flattened route; the route document
// owns it.
class QMLAPI uiFormBoardEditToolsPopup {
public:
    uiFormBoardEditToolsPopup() = default;
    virtual ~uiFormBoardEditToolsPopup();
    uiFormBoardEditToolsPopup(const uiFormBoardEditToolsPopup&) = delete;
    uiFormBoardEditToolsPopup& operator=(const uiFormBoardEditToolsPopup&) = delete;
};
