/*
 * Cuts an undo name out of a string resource: "Split\nSplit Segment" gives "Split Segment".
 */
#include "ui/uiUndoObject.h"
#include "resources/stringTable.h"

IMPLEMENT_DYNAMIC(uiUndoObject_c, CObject)

CString uiUndoObject_c::nameOfString(int id) {
    CString text = ut_LoadString(id);
    int nl = text.Find(L'\n');
    return nl >= 0 ? text.Mid(nl + 1) : text;
}
