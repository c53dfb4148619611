#pragma once
#include "afx/CString.h"

#include <string>

class uiAssemblyDoc_c;

// Outputs the host asks a route for by automation, as routehost's script
// lines do.
class QMLAPI hostOutputs_c {
public:
    // The bend tables of route sub-assembly routeName through its route
    // document's automation hook; logged as "bend tables of <route> status
    // <n>". 0 with *why when there is no such route or the status is not 0.
    static int writeBendTables(uiAssemblyDoc_c* top, const CString& routeName, int rowKind, const CString& path,
                               std::string* why);
    // The same from the route output page of the top document, with the
    // page's settings: format (0 text, 1 HTML, 2 HTML with banner and
    // pictures), rows, and the options relative co-ordinates, index page
    // and pictures (0/1). 0 with *why when there is no such route.
    static int writeBendTablesFromPage(uiAssemblyDoc_c* top, const CString& routeName, int format, int rowKind,
                                       int relative, int index, int pictures, std::string* why);
};
