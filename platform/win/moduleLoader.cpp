#include "win/moduleLoader.h"
#include "afx/CString.h"
#include "log/hostLog.h"

#include <algorithm>
#include <dirent.h>
#include <dlfcn.h>
#include <link.h>

namespace {
// dlsym on a handle also searches the library's dependencies; a Windows
// export look-up finds only the module's own exports.
// The object that defines the symbol must be the module's own (same link
// map), which costs no file-system look-up on the state-poll road.
void* ownSymbol(void* handle, const std::string&, const char* name) {
    void* p = dlsym(handle, name);
    if (!p) return nullptr;
    Dl_info info{};
    link_map* defining = nullptr;
    link_map* own = nullptr;
    if (!dladdr1(p, &info, reinterpret_cast<void**>(&defining), RTLD_DL_LINKMAP) || !defining) return nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &own) != 0 || !own) return nullptr;
    return defining == own ? p : nullptr;
}
}  // namespace

moduleLoader_c& moduleLoader_c::get() {
    static moduleLoader_c l;
    return l;
}

const std::string& moduleLoader_c::moduleFolder() {
    if (m_folder.empty()) {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&moduleLoader_c::get), &info) && info.dli_fname) {
            std::string p = info.dli_fname;
            size_t s = p.rfind('/');
            m_folder = s == std::string::npos ? "." : p.substr(0, s);
        }
    }
    return m_folder;
}

std::string moduleLoader_c::normalise(const std::wstring& name) {
    std::string n = toUtf8(lowerW(name));
    size_t slash = n.find_last_of("\\/");
    if (slash != std::string::npos) n = n.substr(slash + 1);
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".dll") == 0) n.resize(n.size() - 4);
    // The page library ships under its build-variant file name.
    if (n == "qmlroutingdveud") n = "qmlroutingdve";
    return n;
}

std::string moduleLoader_c::pathFor(const std::string& normalisedName) {
    auto known = m_paths.find(normalisedName);
    if (known != m_paths.end()) return known->second;
    std::string found = scanFolderFor(normalisedName);
    m_paths[normalisedName] = found;
    return found;
}

std::string moduleLoader_c::scanFolderFor(const std::string& normalisedName) {
    const std::string& dir = moduleFolder();
    DIR* d = opendir(dir.c_str());
    if (!d) return {};
    std::string found;
    const std::string want1 = "lib" + normalisedName + ".so", want2 = normalisedName + ".so";
    while (dirent* e = readdir(d)) {
        std::string f = toUtf8(lowerW(fromUtf8(e->d_name)));
        if (f == want1 || f == want2) {
            found = dir + "/" + e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

HMODULE moduleLoader_c::find(const std::wstring& name) {
    std::string n = normalise(name);
    for (auto* m : m_modules)
        if (m->name == n) return m;
    // A library linked by import is in the process without having been loaded
    // by name; it counts as loaded, and like the system loader we attach it
    // the first time it is seen (also again after a host shutdown detached it).
    std::string path = pathFor(n);
    if (path.empty()) return nullptr;
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!h) return nullptr;
    auto* m = new winModule_s{n, path, h, true};
    if (auto fn = reinterpret_cast<dllMainFn_t>(ownSymbol(h, path, "DllMain"))) {
        if (!fn(m, DLL_PROCESS_ATTACH, nullptr)) {
            hostLogLine("module attach failed " + n);
            dlclose(h);
            delete m;
            return nullptr;
        }
    }
    m_modules.push_back(m);
    hostLogLine("module found linked " + n);
    auto listeners = m_listeners;
    for (auto& f : listeners) f(*m);
    return m;
}

HMODULE moduleLoader_c::load(const std::wstring& name) {
    if (HMODULE m = find(name)) return m;
    std::string n = normalise(name);
    std::string path = pathFor(n);
    if (path.empty()) {
        m_lastError = 126;  // module not found
        hostLogLine("module not found " + n);
        return nullptr;
    }
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        m_lastError = 193;
        hostLogLine("module failed to open " + n + ": " + (dlerror() ? "bad image" : "unknown"));
        return nullptr;
    }
    auto* m = new winModule_s{n, path, h, false};
    if (auto fn = reinterpret_cast<dllMainFn_t>(ownSymbol(h, path, "DllMain"))) {
        int ok = (m_failAttach == n) ? 0 : fn(m, DLL_PROCESS_ATTACH, nullptr);
        if (!ok) {
            hostLogLine("module attach failed " + n);
            dlclose(h);
            delete m;
            m_lastError = 1114;  // a library's initialisation failed
            return nullptr;
        }
    }
    m->attached = true;
    m_modules.push_back(m);
    hostLogLine("module loaded " + n);
    // A listener may load further modules: walk a copy.
    auto listeners = m_listeners;
    for (auto& f : listeners) f(*m);
    return m;
}

void moduleLoader_c::detachAll() {
    // Detach in reverse order of loading; keep the objects mapped: static
    // objects of one library may still be referenced by another until exit.
    while (!m_modules.empty()) {
        winModule_s* m = m_modules.back();
        m_modules.pop_back();
        if (auto fn = reinterpret_cast<dllMainFn_t>(ownSymbol(m->handle, m->path, "DllMain")))
            fn(m, DLL_PROCESS_DETACH, nullptr);
        hostLogLine("module detached " + m->name);
        delete m;
    }
}

HMODULE LoadLibraryExW(const wchar_t* name, void*, unsigned) {
    return name ? moduleLoader_c::get().load(name) : nullptr;
}
HMODULE LoadLibraryW(const wchar_t* name) {
    return LoadLibraryExW(name);
}
HMODULE GetModuleHandleW(const wchar_t* name) {
    return name ? moduleLoader_c::get().find(name) : nullptr;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    if (!module || !name) return nullptr;
    void* p = moduleLoader_c::get().isExportHidden(module->name, name) ? nullptr
                                                                       : ownSymbol(module->handle, module->path, name);
    hostLogLine("export looked up " + module->name + "!" + name + (p ? "" : " missing"));
    return p;
}

unsigned GetLastError() {
    return moduleLoader_c::get().m_lastError;
}
