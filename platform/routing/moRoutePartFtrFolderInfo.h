#pragma once
#include "afx/CString.h"

class CObject;

// What the host knows of a selected route-part feature folder or tube body.
struct moRoutePartFtrFolderInfo_s {
    CObject* folder = nullptr;    // the route-part feature folder
    CObject* tubeBody = nullptr;  // the selected tube body, null for a folder
    // Set for a tube body whose owner model is the one to work on.
    int useOwnerModel = 0;
    CString partName;
};
