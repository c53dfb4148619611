#pragma once
#include "ui/uiCommand.h"

class uiModelDoc_c;

// The flatten command: checks that the route of the active route assembly
// can be laid out flat and opens the flatten page on it; on a model that is
// no route assembly it lets the command map's route selection take over.
// Refusals are one message each, after which the command ends.
class QMLAPI rtuiFlattenRouteCmd_c : public uiCommand_c {
    DECLARE_DYNAMIC(rtuiFlattenRouteCmd_c)
public:
    // electricalDrawing: 1 when started by the electrical drawing command.
    rtuiFlattenRouteCmd_c(uiModelDoc_c* document, int electricalDrawing);
    ~rtuiFlattenRouteCmd_c() override;

    int isElectricalDrawingCall() const { return m_electricalDrawing; }
    int isRouteAssembly() const { return m_routeAssembly; }
    void iCleanup() {}

    uiUndoObject_c* createUndoObject() override { return nullptr; }
    int iRun() override;
    void iAbort() override {}
    void iDone() override {}
    int isAbortive() const { return 0; }
    int abortCommandWithESC() override { return 1; }
    // Keys do nothing while the command runs.
    int onKeyDown(unsigned key, unsigned repeat, unsigned flags) override { return 1; }

private:
    // The message that refuses flattening, 0 when the page may open.
    int refusal();
    int m_electricalDrawing;
    int m_routeAssembly = 0;
};
