#pragma once
#include "afx/CString.h"

class moComponent_c;
class uiModelDoc_c;

// Writes a pipe's cut length into its part file and into the part open in
// the session, whose mass follows it.
void writePartLength(const CString& pathName, moComponent_c* comp, double length);
// The part document of a component's part file when it is open in the
// session, else null.
uiModelDoc_c* openPartDocument(const moComponent_c* comp);
