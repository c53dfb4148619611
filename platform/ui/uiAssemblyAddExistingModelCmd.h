#pragma once
#include "afx/CString.h"
#include "geom/mgXform.h"
#include "ui/uiBaseCommand.h"

class moComponent_c;
class moModel_c;
class uiAssemblyDoc_c;

// The host's command that inserts an existing model into an assembly: the
// model's file becomes a new component of the model being edited in the
// document (a route sub-assembly edited in place, say). The component holds
// a model read from the file, as a reopened assembly would; the given
// configuration (when it has one of that name) is made active in it.
class QMLAPI uiAssemblyAddExistingModelCmd_c : public uiBaseCommand_c {
    DECLARE_DYNAMIC(uiAssemblyAddExistingModelCmd_c)
public:
    uiAssemblyAddExistingModelCmd_c(uiAssemblyDoc_c* top, moModel_c* model, const CString& configuration);

    // Places the model at x as a new component "<file name>-<n>" (the first
    // free n) of the edit target; logged as "component added <name> <file>".
    // Answers the component (owned by the assembly), or null when the
    // model has no file or the file does not read. The int is the host's
    // virtual-component flag and not used.
    moComponent_c* placeAt(const mgXform_c& x, int);
    // Places a component the caller made, holding its own copy of the
    // model, at x in the given assembly (a route sub-assembly being rebuilt,
    // whatever the document edits); the caller names it and says so.
    // Answers the component, or null without an assembly or component.
    moComponent_c* placeComponentAt(moModel_c* assembly, moComponent_c* comp, const mgXform_c& x);
    moComponent_c* placed() const { return m_placed; }

private:
    uiAssemblyDoc_c* m_top;
    CString m_file;
    CString m_configuration;
    moComponent_c* m_placed = nullptr;
};
