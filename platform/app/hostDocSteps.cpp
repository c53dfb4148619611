#include "app/hostDocSteps.h"
#include "afx/CString.h"
#include "app/CAmApp.h"
#include "app/hostRouteHooks.h"
#include "app/hostRouting.h"
#include "app/suFullPath.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "routing/routeStorageNodes.h"
#include "ui/uiModelDoc.h"
#include "ui/uiPlantSave.h"
#include "ui/uiRouteAppCtrl.h"
#include "win/files.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace {
// The components below the model whose files were never written (missing,
// or the empty file a name was proved with): those held in memory go to
// unwritten, the others are lost.
void neverWritten(moModel_c* m, std::vector<std::pair<moModel_c*, CString>>* unwritten,
                  std::vector<std::string>* lost) {
    for (moComponent_c* c : m->getComponents()) {
        moModel_c* sub = c->getModel(0);
        const CString file = sub && !sub->pathName().IsEmpty() ? sub->pathName() : c->file();
        if (fileSizeOf(file.str()) <= 0) {
            bool listed = false;
            for (const auto& u : *unwritten) listed = listed || u.first == sub;
            if (sub && !listed) unwritten->push_back({sub, file});
            else if (!sub) lost->push_back(toUtf8(winFiles_c::get().absolute(file.str())));
        }
        if (sub) neverWritten(sub, unwritten, lost);
    }
}

// A route sub-assembly the copy writes beside itself: the component that
// refers to it, its model, the file it was read from and the copy's file.
struct routeCopy_s {
    moComponent_c* comp;
    moModel_c* sub;
    CString file, to;
};

// A free file name beside the copy for a route of the plant: the copy's
// name and the route's, numbered when taken.
CString routeCopyPath(const std::string& copy, const CString& routeFile, const std::vector<routeCopy_s>& taken) {
    const suFullPath_c c(CString(winFiles_c::get().absolute(fromUtf8(copy))));
    const suFullPath_c r(routeFile);
    const CString base = c.getDirectory() + L"\\" + c.getName() + L"-" + r.getName();
    CString to = base + r.getExtension();
    auto isTaken = [&](const CString& p) {
        for (const routeCopy_s& t : taken)
            if (lowerW(winFiles_c::get().absolute(t.to.str())) == lowerW(winFiles_c::get().absolute(p.str())))
                return true;
        return fileSizeOf(p.str()) >= 0;
    };
    for (int n = 2; isTaken(to); ++n) to = base + L"_" + CString(std::to_wstring(n).c_str()) + r.getExtension();
    return to;
}
}  // namespace

int hostDocSteps_c::save(const std::string& path, std::string* why) {
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    if (!doc) {
        *why = "no active document to save";
        return 0;
    }
    // A copy named as the document itself is the document's own save.
    const bool own = !path.empty() && !doc->GetPathName().IsEmpty() &&
                     lowerW(winFiles_c::get().absolute(fromUtf8(path))) ==
                         lowerW(winFiles_c::get().absolute(doc->GetPathName().str()));
    if (!path.empty() && !own) {
        // A copy refers to its components by file: one that was never
        // written (a new route assembly) is written first, else the copy
        // would open without it. A route written before and edited since is
        // written beside the copy under a name of its own, with the part
        // files it made (pipes, tubes, a harness's cables) as the session
        // holds them, and the copy refers to them there: neither writing the
        // copy nor saving it later changes those of the plant, and the
        // plant's later saves delete none of the copy's. A route unchanged
        // since it was written is the plant's file, shared by both.
        std::vector<std::pair<moModel_c*, CString>> unwritten;
        std::vector<std::string> lost, shared;
        std::vector<routeCopy_s> copies;
        if (doc->getModel()) neverWritten(doc->getModel(), &unwritten, &lost);
        forEachRouteNode(doc->getModel(), [&](moComponent_c* c, moFabricatedRoute_c*, const std::wstring& node) {
            moModel_c* sub = c->getModel(0);
            bool listed = !sub;
            for (const auto& u : unwritten) listed = listed || u.first == sub;
            if (listed) return;
            const CString file = sub->pathName().IsEmpty() ? c->file() : sub->pathName();
            if (uiRouteFileIsCurrent(sub, file)) return;
            // One inside a sub-assembly would need that sub-assembly copied
            // too: the copy is refused instead.
            if (node.find(L'/') != std::wstring::npos) {
                shared.push_back(toUtf8(winFiles_c::get().absolute(file.str())));
                return;
            }
            for (const routeCopy_s& r : copies)
                if (r.sub == sub) {
                    copies.push_back({c, sub, file, r.to});
                    return;
                }
            copies.push_back({c, sub, file, routeCopyPath(path, file, copies)});
        });
        auto listOf = [](const std::vector<std::string>& names) {
            std::string out;
            for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
            return out;
        };
        if (!lost.empty()) {
            *why = "document not saved: it refers to documents never written and not open: " + listOf(lost);
            return 0;
        }
        if (!shared.empty()) {
            *why =
                "document not saved: routes edited since they were written lie in sub-assemblies the copy "
                "shares with the plant (save the plant first): " +
                listOf(shared);
            return 0;
        }
        // Each document the copy writes is checked before the first is
        // written: a refusal leaves no file of the copy behind.
        for (const auto& [model, file] : unwritten)
            if (!uiModelWouldSave(model, file)) {
                *why = "document not saved: " + toUtf8(file.str()) + " would not open again";
                return 0;
            }
        for (const routeCopy_s& r : copies)
            if (!uiModelWouldSave(r.sub, r.to)) {
                *why = "document not saved: " + toUtf8(r.to.str()) + " would not open again";
                return 0;
            }
        if (!uiCopyWouldSave(doc, CString(fromUtf8(path)))) {
            *why = "document not saved";
            return 0;
        }
        for (const auto& [model, file] : unwritten)
            if (!uiModelDoc_c::DoSave(model, file)) {
                *why = "document not saved: " + toUtf8(file.str()) + " could not be written";
                return 0;
            }
        std::vector<CString> was;
        for (const routeCopy_s& r : copies) {
            bool written = false;
            for (size_t i = 0; i < was.size(); ++i) written = written || copies[i].sub == r.sub;
            if (!written && !uiSaveRouteAt(r.sub, r.file, r.to)) {
                *why = "document not saved: " + toUtf8(r.to.str()) + " could not be written";
                return 0;
            }
            was.push_back(r.comp->file());
        }
        // The copy names the routes' copies; the plant keeps its own.
        for (const routeCopy_s& r : copies) r.comp->setFile(r.to);
        // The plant's routes name the plant's parts again: the copy names
        // none of them through its routes, and the plant's own parts still
        // go when it closes unsaved.
        std::vector<const moModel_c*> repointed;
        for (const routeCopy_s& r : copies) repointed.push_back(r.sub);
        int ok = 0;
        {
            uiCopyNamesOnly_c namesOnly(repointed);
            ok = doc->saveCopyAs(CString(fromUtf8(path)));
        }
        for (size_t i = 0; i < copies.size(); ++i) copies[i].comp->setFile(was[i]);
        if (!ok) *why = "document not saved";
        return ok;
    }
    int ok = doc->save();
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
    // The route document refuses a rebuild it cannot make (no parent, top or
    // route sketch, or one already running): that is no rebuilt route.
    if (!route->updateFabRoute()) {
        hostLogLine("route rebuild answered 0");
        *why = "the route was not rebuilt";
        return 0;
    }
    hostLogLine("route rebuilt");
    // The host brings a flattened copy of the rebuilt route up to date, as
    // it does after any change of the 3D route.
    moModel_c* model = top->getEditTargetModel();
    moFabricatedRoute_c* fab = routeOfModel(model);
    if (fab && fab->getFlattenedRoute()) {
        // The route's edit ends first, as on leaving the route: the update
        // edits the route again and would meet its sketch still open.
        if (uiRouteAppCtrl_c* app = top->getActiveRouteApp()) app->setActiveRoute(nullptr, 0);
        if (!hostRouteHooks_c::flattenedRouteChanged(fab)) hostLogLine("flattened route update answered 0");
    }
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

int hostDocSteps_c::listFiles(const std::string& pattern, std::string* why, bool digests) {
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
    for (const std::wstring& n : found) {
        std::string line = "file " + toUtf8(folder + n) + " " + std::to_string(fileSizeOf(folder + n)) + " bytes";
        if (digests) {
            std::string bytes;
            char hex[16];
            std::snprintf(hex, sizeof hex, "%08x",
                          readFileBytes(folder + n, bytes) ? hostRouting_c::digest(bytes) : 0u);
            line += std::string(" digest ") + hex;
        }
        hostLogLine(line);
    }
    return 1;
}
