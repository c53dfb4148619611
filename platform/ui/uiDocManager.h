#pragma once
#include "afx/CString.h"

// The host's document manager: where new documents come from.
class QMLAPI uiDocManager_c {
public:
    static uiDocManager_c* get();
    // Makes the host's document templates when the part template the
    // preference names is missing: the templates go into the host's
    // template folder and the preference names the new part template.
    // Answers 1 when they were made now, 0 when they were there already or
    // could not be written. Logged as "templates created <folder>".
    int createTemplatesIfRequired(int);
    // The host's own template folder, with a trailing "\".
    static CString templateFolder();
};

// The host's search rules: folders searched for files of a kind, ";"
// between folders. Kind 9, the document templates: the routing library
// folder, then the host's template folder.
class QMLAPI SearchRules_c {
public:
    static CString getFolders(int kind);
};
