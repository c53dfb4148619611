/*
 * Gives each test its own temporary root folder and drives the host, a process-wide singleton,
 * against it. Tests write small JSON documents under that root and open them; opening starts the
 * host on demand, with default options unless the test started it earlier. open() and call() drain
 * the message queue before returning, while state() leaves it as it is. Teardown stops the host
 * first and then deletes the folder.
 */
#include "support/hostFixture.h"
#include "afx/CString.h"
#include "app/CAmApp.h"
#include "app/appOpenRefusal.h"
#include "app/hostApplication.h"
#include "app/qmlHost.h"
#include "sketch/sgSplineKind.h"
#include "sketch/sgSplineRefusal.h"
#include "win/files.h"
#include "win/messageQueue.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

void hostFixture::SetUp() {
    std::string tmpl = (fs::temp_directory_path() / "qmltest-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, so it needs the string's own writable buffer.
    char* made = mkdtemp(tmpl.data());
    ASSERT_NE(made, nullptr);
    m_root = made;
    winFiles_c::get().setRoot(m_root);
    hostLog_c::get().clear();
}

void hostFixture::TearDown() {
    stopHost();
    // A test that made the sketches refuse splines leaves none refused.
    sg_RefuseSplinesFrom(0);
    sg_MakeOldSplines(0);
    am_RefuseFileOpen(CString());
    am_RefuseFileSave(CString());
    std::error_code ec;
    // m_root stays empty when SetUp could not make the folder. The error code keeps a failed
    // removal from throwing out of teardown.
    if (!m_root.empty() && !std::getenv("QML_KEEP_TEST_ROOT")) fs::remove_all(m_root, ec);
}

void hostFixture::startHost(bool playBack, bool regression) {
    // Options count only on the first start: startHost(true) after open() changes nothing unless
    // stopHost() came between.
    if (m_started) return;
    hostOptions_s o;
    o.root = m_root;
    o.playBack = playBack;
    o.regression = regression;
    o.echoLog = std::getenv("QML_ECHO_LOG") != nullptr;
    qmlHost_c::get().start(o);
    m_started = true;
}

int hostFixture::startAddin() {
    startHost();
    return qmlHost_c::get().loadAddin(L"qmlrtadd");
}

void hostFixture::stopHost(bool sendDestroyEvent) {
    if (!m_started) return;
    qmlHost_c::get().shutdown(sendDestroyEvent);
    m_started = false;
}

std::string hostFixture::hostPathOf(const std::wstring& winPath) const {
    return winFiles_c::get().hostPath(winPath);
}

void hostFixture::writeFile(const std::wstring& winPath, const std::string& bytes) {
    std::string p = hostPathOf(winPath);
    fs::create_directories(fs::path(p).parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

void hostFixture::writePart(const std::wstring& winPath) {
    writeFile(winPath, R"({"type":"part"})");
}

void hostFixture::writeDrawing(const std::wstring& winPath, const std::vector<std::string>& storages) {
    std::string s = R"({"type":"drawing","storages":{)";
    for (size_t i = 0; i < storages.size(); ++i) s += (i ? "," : "") + ("\"" + storages[i] + "\":\"data\"");
    writeFile(winPath, s + "}}");
}

void hostFixture::writeAssembly(const std::wstring& winPath,
                                const std::vector<std::pair<std::string, std::string>>& components,
                                const std::string& extra) {
    std::string s = R"({"type":"assembly")" + extra + R"(,"components":[)";
    for (size_t i = 0; i < components.size(); ++i) {
        std::string file;
        // JSON needs each backslash doubled: parts\a.qmlprt is written as parts\\a.qmlprt. Names
        // and extra go in unescaped, and extra must bring its own leading comma.
        for (char c : components[i].second) file += c == '\\' ? std::string("\\\\") : std::string(1, c);
        s += (i ? "," : "") + ("{\"name\":\"" + components[i].first + "\",\"file\":\"" + file + "\"}");
    }
    writeFile(winPath, s + "]}");
}

void hostFixture::writeRouteAssembly(const std::wstring& winPath, int routeType) {
    std::string s = R"({"type":"assembly","routeAssembly":true)";
    if (routeType) s += ",\"routeType\":" + std::to_string(routeType);
    writeFile(winPath, s + "}");
}

uiModelDoc_c* hostFixture::open(const std::wstring& winPath) {
    startHost();
    uiModelDoc_c* d = am_GetApp()->openDocument(CString(winPath));
    pump();
    return d;
}

HRESULT hostFixture::call(const wchar_t* method, VARIANT* result) {
    // The result is taken before pumping, so hr tells only of the call itself, not of messages it
    // queued.
    HRESULT hr = am_GetApp()->hostApplication()->callAddin(method, result);
    pump();
    return hr;
}

int hostFixture::state(const wchar_t* method) {
    CComVariant r;
    HRESULT hr = am_GetApp()->hostApplication()->callAddin(method, &r);
    // A result of another type than VT_I4 also answers -1, so a method that itself returns -1
    // cannot be told from a failure.
    if (FAILED(hr) || r.vt != VT_I4) return -1;
    return r.lVal;
}

int hostFixture::pump() {
    return messageQueue_c::get().pumpAll();
}
