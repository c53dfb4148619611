#pragma once
#include "qmlexport.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// Module loading over dlopen. A module name ("qmlrtu.dll", "qmlRoutingDve",
// case-insensitive, ".dll" optional) maps to a shared object in the host's
// module folder, opened by absolute path only. After opening, the loader calls
// the library's exported attach entry; a 0 answer fails the load.
struct winModule_s {
    std::string name;  // normalised module name, such as "qmlrtu"
    std::string path;  // absolute path of the shared object
    void* handle;      // dlopen handle
    bool attached;     // attach entry called and answered 1
};
using HMODULE = winModule_s*;
using HINSTANCE = winModule_s*;
using FARPROC = void*;

// The attach entry every library may export: reason 1 attach, 0 detach.
using dllMainFn_t = int (*)(HINSTANCE instance, unsigned reason, void* reserved);
constexpr unsigned DLL_PROCESS_DETACH = 0;
constexpr unsigned DLL_PROCESS_ATTACH = 1;
constexpr unsigned DLL_THREAD_ATTACH = 2;
constexpr unsigned DLL_THREAD_DETACH = 3;

QMLAPI HMODULE LoadLibraryExW(const wchar_t* name, void* reserved = nullptr, unsigned flags = 0);
QMLAPI HMODULE LoadLibraryW(const wchar_t* name);
QMLAPI HMODULE GetModuleHandleW(const wchar_t* name);
// Looks an export up by name; logs the look-up and whether it was found.
QMLAPI FARPROC GetProcAddress(HMODULE module, const char* name);
QMLAPI unsigned GetLastError();

class QMLAPI moduleLoader_c {
public:
    static moduleLoader_c& get();
    // Folder that holds the shared objects; by default the folder of qmlhost.
    void setModuleFolder(const std::string& dir) {
        m_folder = dir;
        m_paths.clear();
    }
    const std::string& moduleFolder();
    // "QmlRTU.DLL" -> "qmlrtu"; known build-variant names map to their module.
    static std::string normalise(const std::wstring& name);
    // Absolute path of the shared object for a module name, empty when the
    // module folder has none.
    std::string pathFor(const std::string& normalisedName);
    HMODULE load(const std::wstring& name);
    HMODULE find(const std::wstring& name);
    // Detaches every module in reverse order of loading (host shutdown).
    void detachAll();
    const std::vector<winModule_s*>& modules() const { return m_modules; }
    // Test hook: the attach entry of this module answers 0.
    void setFailAttach(const std::string& normalisedName) { m_failAttach = normalisedName; }
    // Test hook: the module answers as a build without this export would.
    void hideExport(const std::string& normalisedName, const std::string& exportName) {
        m_hidden.insert(normalisedName + "!" + exportName);
    }
    bool isExportHidden(const std::string& normalisedName, const char* exportName) const {
        return !m_hidden.empty() && m_hidden.count(normalisedName + "!" + exportName) != 0;
    }
    // Called after a module was loaded and attached (the host reacts to the
    // arrival of a library, as it does to the routing library's).
    void addLoadListener(std::function<void(const winModule_s&)> f) { m_listeners.push_back(std::move(f)); }

private:
    std::string scanFolderFor(const std::string& normalisedName);
    std::string m_folder;
    // Shared object of each module name asked for (empty: none): look-ups
    // come with every state poll, the folder is read once per name.
    std::map<std::string, std::string> m_paths;
    std::vector<winModule_s*> m_modules;
    std::string m_failAttach;
    std::set<std::string> m_hidden;
    std::vector<std::function<void(const winModule_s&)>> m_listeners;
    unsigned m_lastError = 0;
    friend unsigned GetLastError();
};
