#include "app/qmlHost.h"
#include "app/CAmApp.h"
#include "app/QmlSession.h"
#include "app/hostApplication.h"
#include "app/hostServices.h"
#include "app/uiEnvironment.h"
#include "log/hostLog.h"
#include "ui/uiEditInContext.h"
#include "ui/uiUnsavedRouteParts.h"
#include "win/files.h"
#include "win/messageQueue.h"
#include "win/moduleLoader.h"

#include <string>
#include <unistd.h>

qmlHost_c& qmlHost_c::get() {
    static qmlHost_c h;
    return h;
}

void qmlHost_c::start(const hostOptions_s& o) {
    m_options = o;
    hostLog_c::get().setEcho(o.echoLog);
    winFiles_c::get().setRoot(o.root.empty() ? "." : o.root);
    // With an output folder the root is only read: what the run writes lands there.
    winFiles_c::get().setOutputRoot(o.outDir);
    // The temporary folder lies under the run's own output folder when there
    // is one, so its name needs no process id there and a repeated run logs
    // the same paths.
    winFiles_c::get().setInstanceId(o.outDir.empty() ? std::to_string(getpid()) : std::string("1"));
    if (!o.moduleFolder.empty()) moduleLoader_c::get().setModuleFolder(o.moduleFolder);
    CAmApp* app = am_GetApp();
    app->setPlayBack(o.playBack);
    app->setRegressionTest(o.regression);
    m_started = true;
    hostLogLine("host started");
}

int qmlHost_c::loadAddin(const wchar_t* name) {
    HMODULE m = LoadLibraryExW(name);
    if (!m) return -1;
    using initFn_t = int (*)(IQmlApp*);
    auto init = reinterpret_cast<initFn_t>(GetProcAddress(m, "InitUserDLL3"));
    if (!init) return -1;
    int r = init(am_GetApp()->automation());
    hostLogLine("InitUserDLL3 returned " + std::to_string(r));
    return r;
}

void qmlHost_c::shutdown(bool sendDestroyEvent) {
    if (!m_started) return;
    CAmApp* app = am_GetApp();
    if (sendDestroyEvent) app->hostApplication()->events().fire(3);
    app->closeAllDocuments();
    // A route file the start-route dialog made and no saved route took.
    winFiles_c::get().removeEmptyProbeFiles({});
    messageQueue_c::get().clear();
    moduleLoader_c::get().detachAll();
    app->hostApplication()->releaseAddins();
    am_DestroyApp();
    forgetFilesDocumentsNamed();
    // The instance's temporary folder goes with the host, and the folders
    // set for it.
    winFiles_c::get().removeTempFolder();
    resetHostFolders();
    ui_ClearEditInContextNotices();
    // The automation faces the host made for its objects go with them.
    QmlSession_c::get()->clearApiObjects();
    m_started = false;
    hostLogLine("host stopped");
}
