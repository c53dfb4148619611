#pragma once
#include "ui/uiCommand.h"
#include "ui/uiMode.h"

// The simple-route command: it opens the simple-route page 54808 of the page
// library with a closure naming the assembly the route is for; the page does
// the work. It changes nothing itself and has no undo step; Escape aborts it.
class QMLAPI rtuiCreateSimpleRouteCmd_c : public uiCommand_c {
    DECLARE_DYNAMIC(rtuiCreateSimpleRouteCmd_c)
public:
    explicit rtuiCreateSimpleRouteCmd_c(uiModelDoc_c* doc);
    uiUndoObject_c* createUndoObject() override { return nullptr; }
    int iRun() override;
    int abortCommandWithESC() override;
};

// The command's mode: keys go to the command.
class QMLAPI rtuiCreateSimpleRouteMode_c : public uiMode_c {
    DECLARE_DYNAMIC(rtuiCreateSimpleRouteMode_c)
public:
    int onKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
};
