#pragma once
#include "qmlexport.h"

class uiModelDoc_c;

// The feature tree of a document. The stand-in draws no tree: a rebuild is
// logged as "feature tree rebuilt <document title>".
class QMLAPI uiBrowserMgr_c {
public:
    // The two pointers and the ints are the host's; the document is the one
    // whose tree is rebuilt (null: nothing happens).
    static void buildTree(uiModelDoc_c* doc, void*, int, int, bool);
};

// The graphics of a model handed to the session after a change; logged as
// "graphics refreshed <document title>".
QMLAPI void QmlGrModelRefresh(uiModelDoc_c* doc);
