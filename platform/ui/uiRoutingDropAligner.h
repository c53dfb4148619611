#pragma once
#include "qmlexport.h"

class moModel_c;

// The host's aligner of a part dropped on a route.
class QMLAPI uiRoutingDropAligner_c {
public:
    // 1 when the part is an olet (a branch outlet set on a pipe): its custom
    // property "RouteComponentType" is "Olet" (any case).
    static int checkDocIsOLet(const moModel_c* model);
};
