#pragma once
#include "qmlexport.h"

class uiBaseCommand_c;

// Keeps a running command alive while the keeper lives: a command that
// ends meanwhile is freed only when the keeper goes, so work done on its
// behalf may still reach it. Null or an ended command: nothing is kept.
class QMLAPI uiCommandKeeper_c {
public:
    explicit uiCommandKeeper_c(uiBaseCommand_c* cmd);
    ~uiCommandKeeper_c();
    uiCommandKeeper_c(const uiCommandKeeper_c&) = delete;
    uiCommandKeeper_c& operator=(const uiCommandKeeper_c&) = delete;

private:
    uiBaseCommand_c* m_cmd;
};
