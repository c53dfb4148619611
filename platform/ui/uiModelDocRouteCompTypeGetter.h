#pragma once
#include "qmlexport.h"

class moModel_c;
class uiModelDoc_c;

// The host's routing kind of a part document.
class QMLAPI uiModelDocRouteCompTypeGetter_c {
public:
    // Greater than 0 when the document's model is an elbow: its custom
    // property "RouteComponentType" is "Elbow" (any case); 0 otherwise.
    static int isAnElbowModel(const uiModelDoc_c* doc);
    // The same test of a model.
    static int isAnElbowModel(const moModel_c* model);
};
