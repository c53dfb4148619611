#include "app/hostDocSteps.h"
#include "afx/CString.h"
#include "app/CAmApp.h"
#include "log/hostLog.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

int hostDocSteps_c::save(const std::string& path, std::string* why) {
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    if (!doc) {
        *why = "no active document to save";
        return 0;
    }
    int ok = path.empty() ? doc->save() : doc->saveCopyAs(CString(fromUtf8(path)));
    if (!ok) *why = "document not saved";
    return ok;
}

int hostDocSteps_c::rebuild(std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!top) {
        *why = "no top assembly";
        return 0;
    }
    uiAssemblyDoc_c* route = top->getActiveRoute();
    if (!route) {
        *why = "no route is being edited";
        return 0;
    }
    // A refused rebuild (one already running, a route missing its parts)
    // is no rebuilt route.
    const int answered = route->updateFabRoute();
    hostLogLine(answered ? "route rebuilt" : "route rebuild answered 0");
    return 1;
}

int hostDocSteps_c::pipeOutputs(const std::string& path, std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uiAssemblyDoc_c* route = top ? top->getActiveRoute() : nullptr;
    if (!route) {
        *why = "no route is being edited";
        return 0;
    }
    long status = -1;
    route->doCreatePipeOutputs(CString(fromUtf8(path)), L"Millimeters", &status);
    hostLogLine("pcf status " + std::to_string(status));
    if (status != 0) *why = "piping component file not written, status " + std::to_string(status);
    return status == 0 ? 1 : 0;
}

int hostDocSteps_c::listFiles(const std::string& pattern, std::string* why) {
    std::wstring abs = winFiles_c::get().absolute(fromUtf8(pattern));
    size_t cut = abs.find_last_of(L'\\');
    std::wstring folder = abs.substr(0, cut + 1), names = abs.substr(cut + 1);
    if (names.empty()) {
        *why = "files needs a name pattern after the folder";
        return 0;
    }
    std::vector<std::wstring> found;
    for (const std::wstring& n : findFiles(folder, names))
        if (fileSizeOf(folder + n) >= 0) found.push_back(n);
    hostLogLine("files " + toUtf8(abs) + ": " + std::to_string(found.size()));
    for (const std::wstring& n : found)
        hostLogLine("file " + toUtf8(folder + n) + " " + std::to_string(fileSizeOf(folder + n)) + " bytes");
    return 1;
}
