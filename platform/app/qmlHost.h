#pragma once
#include "qmlexport.h"

#include <string>

struct hostOptions_s {
    std::string root = ".";    // folder under which Windows paths live
    std::string outDir;        // when set, every file the host writes lands here (winFiles_c::setOutputRoot)
    std::string moduleFolder;  // empty: the folder of qmlhost
    bool playBack = false;
    bool regression = false;
    bool echoLog = false;
};

// One stand-in host per process: starts the application, loads the add-in
// and shuts everything down in the order a real host does.
class QMLAPI qmlHost_c {
public:
    static qmlHost_c& get();
    void start(const hostOptions_s& o);
    bool started() const { return m_started; }
    // Loads the add-in module by name and calls its InitUserDLL3 with the
    // host application interface. Answers what InitUserDLL3 returned, or -1
    // when the add-in or its entry is missing.
    int loadAddin(const wchar_t* name = L"qmlrtadd");
    // Shutdown: with the destroy event the application tells its sinks it is
    // going (event 3); then the documents close, the modules detach and the
    // host's own objects go.
    void shutdown(bool sendDestroyEvent = true);
    const hostOptions_s& options() const { return m_options; }

private:
    hostOptions_s m_options;
    bool m_started = false;
};
