#include "commandmap/rtuiCreateSimpleRouteCmd.h"
#include "pagedata/createSimpleRouteClosure.h"
#include "pagedata/routePageIds.h"
#include "ui/dlgLoader.h"
#include "ui/uiModelDoc.h"

#include <new>

IMPLEMENT_DYNAMIC(rtuiCreateSimpleRouteCmd_c, uiCommand_c)
IMPLEMENT_DYNAMIC(rtuiCreateSimpleRouteMode_c, uiMode_c)

rtuiCreateSimpleRouteCmd_c::rtuiCreateSimpleRouteCmd_c(uiModelDoc_c* doc)
    : uiCommand_c(doc, new (std::nothrow) rtuiCreateSimpleRouteMode_c, 0) {
    if (uiMode_c* mode = getMode()) mode->setCommand(this);
}

int rtuiCreateSimpleRouteCmd_c::iRun() {
    uiModelDoc_c* doc = getDocument();
    // The assembly the route is for: the document that holds the edited
    // model (here the command's own assembly document).
    uiAssemblyDoc_c* assembly = nullptr;
    if (doc && doc->getEditTargetModel() && modelDocState_c::isAssemblyDoc(doc))
        assembly = static_cast<uiAssemblyDoc_c*>(doc);
    auto* closure = new (std::nothrow) createSimpleRouteClosure_c;
    if (!closure) return 1;
    closure->m_pageMode1 = 1;
    closure->m_pageMode2 = 2;
    closure->m_routeType = 5;
    // The builder holds the closure while the loader runs: a page that keeps
    // it adds its own reference.
    closure->addRef();
    if (assembly) {
        closure->m_documentName = assembly->GetPathName();
        closure->m_routeApp = assembly->getActiveRouteApp();
    }
    { dlgLoader_c page(kPageSimpleRoute, L"qmlroutingdve", doc, closure); }
    closure->release();
    return 1;
}

int rtuiCreateSimpleRouteCmd_c::abortCommandWithESC() {
    abort();
    return 1;
}

int rtuiCreateSimpleRouteMode_c::onKeyDown(unsigned key, unsigned repeat, unsigned flags) {
    uiBaseCommand_c* cmd = getCommand();
    return cmd ? cmd->onKeyDown(key, repeat, flags) : 0;
}
