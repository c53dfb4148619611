#pragma once
#include "afx/CString.h"

class moComponent_c;
class moModel_c;

// The application's use count of each part file: how many component
// references use the file (path, no case). A reference update raises the
// count of the file the reference names; a reference moved to another file
// gives up its use of the old one. Counts never go below 0 and are dropped
// with the application.
QMLAPI int am_ModelUseCount(const CString& path);
QMLAPI void am_AddModelUse(const CString& path, int delta);
void am_ClearModelUses();

// The host's copy test of a reference: 1 when the reference only looks at
// the model of another reference (a copy made from it), 0 when the model it
// shows is its own.
QMLAPI int am_IsReferenceCopy(const moComponent_c* ref);

// The host's reference update of a model: a reference of the model's tree
// is taken as using the file it names now (that file's use count is raised).
// Answers 0, and changes nothing, for a reference that is not in the tree.
// The two ints are the host's.
QMLAPI int am_UpdateReference(moModel_c* model, moComponent_c* ref, int, int);
