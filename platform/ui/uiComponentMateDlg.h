#pragma once
#include "qmlexport.h"

class uiModelDoc_c;

// The host's mate dialog of an assembly document; what the system asks of
// it without showing it.
class QMLAPI uiComponentMateDlg_c {
public:
    // Deactivates every mate of the document's assembly; answers how many
    // were active. Logged "mates deactivated N".
    static int deactivateAll(uiModelDoc_c* doc);
};
