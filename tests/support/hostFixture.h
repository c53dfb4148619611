#pragma once
#include "com/variant.h"
#include "log/hostLog.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

class uiModelDoc_c;

// A stand-in host for one test: a fresh root folder for Windows paths, the
// modules of the build, an empty event log. Documents are written as files
// under the root and opened through the host.
class hostFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the host (once); options may be changed before.
    void startHost(bool playBack = false, bool regression = false);
    // Loads the add-in and calls InitUserDLL3; answers its result.
    int startAddin();
    void stopHost(bool sendDestroyEvent = true);

    // Document files. Component lists are (name, file) pairs; files are
    // relative to the assembly's folder or absolute Windows paths.
    void writeFile(const std::wstring& winPath, const std::string& bytes);
    void writePart(const std::wstring& winPath);
    void writeDrawing(const std::wstring& winPath, const std::vector<std::string>& storages = {});
    void writeAssembly(const std::wstring& winPath, const std::vector<std::pair<std::string, std::string>>& components,
                       const std::string& extra = "");
    // A route sub-assembly; routeType 0 writes one without its route object.
    void writeRouteAssembly(const std::wstring& winPath, int routeType);
    uiModelDoc_c* open(const std::wstring& winPath);

    // Calls an automation method of the add-in by name.
    HRESULT call(const wchar_t* method, VARIANT* result = nullptr);
    // A state method's answer through Invoke (-1 when the call failed).
    int state(const wchar_t* method);
    // Dispatches the queued messages (the host's main loop between actions).
    int pump();

    hostLog_c& log() { return hostLog_c::get(); }
    bool logged(const std::string& line) { return hostLog_c::get().contains(line); }
    int logCount(const std::string& prefix) { return hostLog_c::get().count(prefix); }
    std::string root() const { return m_root; }
    std::string hostPathOf(const std::wstring& winPath) const;

    bool m_started = false;

private:
    std::string m_root;
};
