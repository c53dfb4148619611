#pragma once
#include "afx/CString.h"

#include <vector>

// Message texts by string id, as the host's resource libraries hold them.
QMLAPI CString ut_LoadString(int id);
// Text of id with "%1" (or the first "%s") replaced by arg.
QMLAPI CString ut_FormatString1(int id, const CString& arg);
// The id whose text produced this string through the two calls above, or 0.
QMLAPI int stringIdOfText(const CString& text);
QMLAPI bool hasString(int id);
// Test hook: the text of a string id from now on (an empty text: back to
// the host's own).
QMLAPI void setStringText(int id, const CString& text);
// Text of id with "%1", "%2"... replaced by the arguments in order.
QMLAPI CString ut_FormatStringN(int id, const std::vector<CString>& args);
