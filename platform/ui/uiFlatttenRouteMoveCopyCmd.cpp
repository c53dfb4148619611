/*
 * A command that owns its closure from construction and a page set later.
 */
#include "ui/uiFlatttenRouteMoveCopyCmd.h"
#include "ui/cmdMoveCopySketchClosure.h"
#include "ui/uiDveFlattenRouteMoveCopyDlg.h"

IMPLEMENT_DYNAMIC(uiFlatttenRouteMoveCopyCmd_c, uiBaseCommand_c)

uiFlatttenRouteMoveCopyCmd_c::uiFlatttenRouteMoveCopyCmd_c(uiModelDoc_c* doc, cmdMoveCopySketchClosure_c* closure)
    : uiBaseCommand_c(doc), m_closure(closure) {}

// Defined here because unique_ptr needs the complete closure and page types to delete them.
uiFlatttenRouteMoveCopyCmd_c::~uiFlatttenRouteMoveCopyCmd_c() = default;

void uiFlatttenRouteMoveCopyCmd_c::setDialog(uiDveFlattenRouteMoveCopyDlg_c* page) {
    // Deletes a different page set earlier.
    m_page.reset(page);
}
