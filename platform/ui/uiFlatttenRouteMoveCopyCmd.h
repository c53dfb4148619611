#pragma once
#include "ui/uiBaseCommand.h"

#include <memory>

class cmdMoveCopySketchClosure_c;
class uiDveFlattenRouteMoveCopyDlg_c;

// Stand-in for the host's command that moves or copies segments of a
// flattened route. It owns its closure and its page.
class QMLAPI uiFlatttenRouteMoveCopyCmd_c : public uiBaseCommand_c {
    DECLARE_DYNAMIC(uiFlatttenRouteMoveCopyCmd_c)
public:
    // Takes ownership of the closure.
    uiFlatttenRouteMoveCopyCmd_c(uiModelDoc_c* doc, cmdMoveCopySketchClosure_c* closure);
    ~uiFlatttenRouteMoveCopyCmd_c() override;
    // Takes ownership of the page.
    void setDialog(uiDveFlattenRouteMoveCopyDlg_c* page);
    uiDveFlattenRouteMoveCopyDlg_c* getDialog() const { return m_page.get(); }
    cmdMoveCopySketchClosure_c* getClosure() const { return m_closure.get(); }

private:
    std::unique_ptr<cmdMoveCopySketchClosure_c> m_closure;
    std::unique_ptr<uiDveFlattenRouteMoveCopyDlg_c> m_page;
};
