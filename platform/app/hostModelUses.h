#pragma once
#include "afx/CString.h"

class moComponent_c;
class moModel_c;

// The application's use count of each part file: how many component
// references of the open models use the file (path, no case). Kept by every
// component itself (added to or removed from an assembly, pointed at another
// file, destroyed), so a load, an insert, a replace and a close all keep it.
QMLAPI int am_ModelUseCount(const CString& path);
// Uses given back that were never taken (0 while the count is sound).
QMLAPI int am_ModelUseFaults();

// The host's copy test of a reference: 1 when the reference only looks at
// the model of another reference (a copy made from it), 0 when the model it
// shows is its own.
QMLAPI int am_IsReferenceCopy(const moComponent_c* ref);

// The host's reference update of a model: a reference of the model's tree
// is taken up as naming the file it names now (logged; its use is already
// counted by the reference itself). Answers 0, and changes nothing, for a
// reference that is not in the tree. The two ints are the host's.
QMLAPI int am_UpdateReference(moModel_c* model, moComponent_c* ref, int, int);
