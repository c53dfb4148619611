#include "ui/uiBrowserMgr.h"
#include "log/hostLog.h"
#include "ui/uiModelDoc.h"

void uiBrowserMgr_c::buildTree(uiModelDoc_c* doc, void*, int, int, bool) {
    if (doc) hostLogLine("feature tree rebuilt " + toUtf8(doc->GetTitle().str()));
}

void QmlGrModelRefresh(uiModelDoc_c* doc) {
    if (doc) hostLogLine("graphics refreshed " + toUtf8(doc->GetTitle().str()));
}
