#pragma once
#include "ui/uiCommand.h"

class uiDvePage_c;

// Opens the weld-gap page of the page library and closes it again when the
// command is aborted. The page does the work; the command keeps no data.
class QMLAPI rtuiWeldGapsCmd_c : public uiCommand_c {
    DECLARE_DYNAMIC(rtuiWeldGapsCmd_c)
public:
    explicit rtuiWeldGapsCmd_c(uiModelDoc_c* doc);
    // The page while it is up, else null.
    uiDvePage_c* getPage() const;

    void iAbort() override;

private:
    // The page framework owns the page and may free it once closed: the
    // command keeps its serial number and finds it again while it is up.
    unsigned m_page = 0;
    int m_aborted = 0;
};
