#pragma once
#include "afx/CString.h"
#include "sketch/utStatus.h"

class moComponent_c;

// The host's model replacement of a component: the part file is read and
// becomes the component's model (in the named configuration, else the
// file's active one), and the component points at the file. Logged as
// "component model replaced <name> <path>". A file that does not open as a
// part, or a configuration it lacks, fails (utStatus_c::failed) and
// leaves the component as it was.
QMLAPI utStatus_c moReplaceComponentModel(moComponent_c* comp, const CString& path, const CString& config);
