#pragma once
#include "qmlexport.h"

class moComponent_c;
class moFtrFolder_c;
class moModel_c;

// Files a component in a folder of the model's tree. It becomes one of the
// folder's members; a component of the model itself also moves in the tree
// to just before the folder's end tag, after the members the model holds,
// and a folder that held none of them then sits right before it. A folder
// never placed in the tree only takes the member. Nothing for a member
// already inside.
QMLAPI void moFileInFolder(moModel_c* model, moFtrFolder_c* folder, moComponent_c* comp);
