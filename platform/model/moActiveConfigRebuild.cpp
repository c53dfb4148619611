/*
 * Sets the build state of the manager's active configuration to 0 and logs its name; a null
 * manager or a negative active index answers 0 and changes nothing.
 */
#include "model/moActiveConfigRebuild.h"
#include "log/hostLog.h"
#include "log/utf8.h"
#include "model/moConfigurationMgr.h"

int moRebuildActiveConfiguration(moConfigurationMgr_c* mgr, int, int, int, int, int, int, int, int, int) {
    if (!mgr || mgr->getActiveIndex() < 0) return 0;
    mgr->setBuildState(mgr->getActiveIndex(), 0);
    hostLogLine("active configuration rebuilt " + toUtf8(mgr->getActiveName().str()));
    return 1;
}
