#pragma once
#include "afx/CString.h"

// One entry of a route's from-to list: two ends, each a component reference
// text and a connection-point name.
struct moFromToEntry_s {
    CString refName[2];
    CString cpointName[2];
};
