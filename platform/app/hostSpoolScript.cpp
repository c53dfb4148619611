/*
 * Reads script lines about pipe spools into steps and plays those steps. parseHostSpoolLine
 * recognises the verb, checks the words and packs them into the step's name, text and value;
 * runHostSpoolStep later dispatches on the name and unpacks the rest, so both must agree on the
 * packing. Listing, folder selection, the feature tree and redo work on the top assembly directly,
 * while creating, dissolving, editing and the popup menu go to the operations the routing library
 * installed. A `page ID spool` line is only checked here and becomes a page step. A step that
 * cannot be done answers 0.
 */
#include "app/hostSpoolScript.h"
#include "afx/CString.h"
#include "app/CAmApp.h"
#include "app/hostScriptSupport.h"
#include "app/hostSpoolOps.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutingSpoolFolder.h"
#include "ui/dlgLoader.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRedoList.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoObject.h"
#include "ui/uoSelTypeRegistry.h"
#include "ui/uoSelectedObj.h"

#include <algorithm>
#include <sstream>

namespace {
// A spool folder is the route's when one of its spool components is a
// component of the route's assembly.
bool isFolderOfRoute(const moRoutingSpoolFolder_c& folder, const moModel_c& routeAssembly) {
    // Components are matched by pointer, so the model passed in must be the loaded one the folders
    // point into. A folder without spool components belongs to no route.
    const auto& comps = routeAssembly.getComponents();
    return std::any_of(folder.getSpoolComponents().begin(), folder.getSpoolComponents().end(),
                       [&](moComponent_c* c) { return std::find(comps.begin(), comps.end(), c) != comps.end(); });
}

// Picks spool folder NAME (any case) of the top assembly: the selection is
// cleared first, the folder's selection object is the registry's, and it is
// highlighted as the registry says.
int selectFolder(const std::string& name, std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    moModel_c* model = top ? top->getModel() : nullptr;
    moFtrFolder_c* folder = nullptr;
    // The loop runs to the end, so of several folders whose names differ only in case the last one
    // is picked.
    if (model)
        for (moFtrFolder_c* f : model->getFeatureFolders())
            if (f->getName().CompareNoCase(CString(fromUtf8(name))) == 0) folder = f;
    if (!folder) {
        *why = "no folder " + name;
        return 0;
    }
    // Type 0 marks a folder of any other kind. Both refusals come before the selection is cleared,
    // so a failed pick leaves the old selection alone.
    const int type = folder->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c)) ? uoSelType_spoolFolder : 0;
    if (!type) {
        *why = name + " is no spool folder";
        return 0;
    }
    uiSelectionMan_c* sel = top->getSelectionMan();
    sel->clear(1, 1, 1, 0, 0, 1);
    uoSelectedObj_c* picked = uoSelTypeRegistry_c::createSelObj(type, top, folder);
    sel->submit(picked, 1, 0);
    hostLogLine("selected folder " + toUtf8(folder->getName().str()));
    // A picked object is highlighted as its kind has it.
    uoSelTypeRegistry_c::highlight(picked, top->hasActiveBrepView() ? top->activeBrepView() : nullptr, 1);
    return 1;
}
}  // namespace

// Once `adjoining` is seen, each later word is a component name, even `colour`: "S1 adjoining P1
// colour" gives name S1, colour 0xffffff and adjoining P1 and colour. The colour therefore has to
// come first. Names are appended to out->adjoining without clearing it, so pass a fresh struct; on
// a bad line it is left partly filled.
std::string parseHostSpoolWords(const std::string& rest, hostSpoolWords_s* out, const std::string& verb) {
    std::istringstream in(rest);
    out->name = scriptWord(in);
    out->colour = 0xffffff;
    if (out->name.empty()) return verb + " needs a name";
    const std::string usage = verb + " NAME [colour C] [adjoining NAME...]";
    bool adjoining = false;
    for (std::string w = scriptWord(in); !w.empty(); w = scriptWord(in)) {
        if (!adjoining && w == "colour") {
            int v = 0;
            if (!scriptColour(scriptWord(in), &v)) return verb + " colour needs 0 to 0xffffff";
            out->colour = static_cast<unsigned long>(v);
        } else if (!adjoining && w == "adjoining") {
            adjoining = true;
        } else if (adjoining) {
            out->adjoining.push_back(w);
        } else {
            return usage;
        }
    }
    if (adjoining && out->adjoining.empty()) return verb + " adjoining needs a component name";
    return {};
}

namespace {
// The route is looked up as a component of the top assembly, but the spool folders are read from
// the top assembly's own model and then filtered by whose components they hold.
int listSpools(const std::string& routeName, std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    moComponent_c* comp = top ? top->findComponentByName(CString(fromUtf8(routeName))) : nullptr;
    moModel_c* m = comp ? comp->getModel(0) : nullptr;
    if (!isRouteAssembly(m) || !top->getModel()) {
        *why = "no route " + routeName;
        return 0;
    }
    // Gathered before anything is logged, because the first log line gives the number of folders.
    std::vector<moRoutingSpoolFolder_c*> folders;
    for (moFtrFolder_c* f : top->getModel()->getFeatureFolders())
        if (f->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c)) &&
            isFolderOfRoute(*static_cast<moRoutingSpoolFolder_c*>(f), *m))
            folders.push_back(static_cast<moRoutingSpoolFolder_c*>(f));
    hostLogLine("spools " + routeName + ": " + std::to_string(folders.size()) + " folders");
    for (moRoutingSpoolFolder_c* f : folders)
        hostLogLine("spool " + toUtf8(f->getName().str()) + ": " + std::to_string(f->getSpoolComponents().size()) +
                    " components, " + std::to_string(f->getAdjoiningComponents().size()) + " adjoining, " +
                    std::to_string(f->getSegments().size()) + " segments");
    return 1;
}
}  // namespace

// False leaves the step untouched and the error empty, so the line can be offered to another
// parser. True means the line is a spool line even when it is bad; check *error before playing the
// step.
bool parseHostSpoolLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step, std::string* error) {
    error->clear();
    if (verb == "select" || verb == "page") {
        // Only `select folder NAME` and `page ID spool ...` are spool lines.
        std::istringstream in(rest);
        std::string first, second, more;
        in >> first >> second;
        if (verb == "select" && first == "folder") {
            step->verb = hostScriptVerb_e::spool;
            step->name = "select-folder";
            step->text = second;
            if (second.empty() || (in >> more)) *error = "select folder needs one folder name";
            return true;
        }
        if (verb == "page" && second == "spool") {
            step->verb = hostScriptVerb_e::page;
            step->kind = pageAnswer_s::pick;
            if (!scriptInt(first, &step->id) || step->id <= 0) *error = "bad page template id \"" + first + "\"";
            // The page reads the words as the person fills it in.
            const size_t at = rest.find("spool");
            // A valid id is a number, so the first "spool" found is the keyword itself. For "12
            // spool S1 colour 5" it is at 3: text becomes "spool S1 colour 5", and the check reads
            // what follows the keyword's 5 letters. The parsed words are dropped, and a bad id is
            // reported ahead of bad words.
            step->text = rest.substr(at);
            hostSpoolWords_s words;
            if (error->empty()) *error = parseHostSpoolWords(rest.substr(at + 5), &words, "page spool");
            return true;
        }
        return false;
    }
    if (verb != "spools" && verb != "create-spool" && verb != "dissolve" && verb != "redo" && verb != "popup" &&
        verb != "edit-spool" && verb != "tree")
        return false;
    step->verb = hostScriptVerb_e::spool;
    step->name = verb;
    error->clear();
    std::istringstream in(rest);
    if (verb == "redo" || verb == "tree") {
        if (!rest.empty()) *error = verb + " takes nothing";
        return true;
    }
    // These names are split at blanks, so a second word makes the line bad rather than becoming
    // part of the name.
    if (verb == "dissolve" || verb == "popup") {
        std::string name, more;
        in >> name >> more;
        if (name.empty() || !more.empty()) *error = verb + " needs one spool folder name";
        step->text = name;
        return true;
    }
    if (verb == "create-spool") {
        // text: the name, then the adjoining components, one a line.
        hostSpoolWords_s words;
        *error = parseHostSpoolWords(rest, &words, verb);
        // "S1 adjoining P1 P2" is stored as "S1\nP1\nP2", which runHostSpoolStep splits again. The
        // colour is at most 0xffffff, so it survives the cast to int and back.
        step->text = words.name;
        for (const std::string& a : words.adjoining) step->text += "\n" + a;
        step->value = static_cast<int>(words.colour);
        return true;
    }
    if (verb == "edit-spool") {
        if (!rest.empty()) *error = "edit-spool takes nothing";
        return true;
    }
    // Only `spools` gets this far; the other verbs have returned above.
    std::string route, more;
    in >> route >> more;
    if (route.empty() || !more.empty()) *error = "spools needs one route name";
    step->text = route;
    return true;
}

namespace {
// The top assembly's feature tree as the person sees it: as last built
// (built first when it never was), its items in order.
int showTree(std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!top) {
        *why = "no assembly is open";
        return 0;
    }
    std::vector<std::wstring> tree = uiBrowserMgr_c::treeOf(top);
    if (tree.empty()) {
        uiBrowserMgr_c::buildTree(top, nullptr, 0, 0, true);
        tree = uiBrowserMgr_c::treeOf(top);
    }
    std::string line;
    for (const std::wstring& item : tree) line += (line.empty() ? "" : ", ") + toUtf8(item);
    hostLogLine("tree " + toUtf8(top->GetTitle().str()) + ": " + line);
    return 1;
}
}  // namespace

// The first four verbs need only the host and work without the routing library. Answers 1 when
// done, 0 with the reason in *why.
int runHostSpoolStep(const hostScriptStep_s& s, std::string* why) {
    if (s.name == "spools") return listSpools(s.text, why);
    if (s.name == "tree") return showTree(why);
    if (s.name == "select-folder") return selectFolder(s.text, why);
    if (s.name == "redo") {
        uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
        if (!top || top->getRedoList()->size() == 0) {
            *why = "nothing to redo";
            return 0;
        }
        // The name and whether the step can be redone are read before pop(), since the step may no
        // longer exist afterwards and the messages below need both.
        const uiUndoObject_c* step = top->getRedoList()->top();
        const std::string name = toUtf8(step->getName().str());
        // The place of a step that cannot be made again refuses; any other
        // step that does not come back failed.
        const bool refusal = !step->isRedoSupported();
        if (top->getRedoList()->pop()) return 1;
        // A redo can close the document, so top is only compared with the open ones here, not
        // used.
        if (!am_GetApp()->isOpen(top)) {
            *why = "the document closed during the redo";
            return 0;
        }
        *why = refusal ? "the redo was refused: \"" + name + "\" cannot be made again"
                       : "the redo of \"" + name + "\" failed";
        return 0;
    }
    // Asked for at each step rather than kept, as the library may be installed between two script
    // lines.
    hostSpoolOps_c* ops = hostSpoolOps_c::installed();
    if (!ops) {
        *why = "the routing library is not loaded";
        return 0;
    }
    if (s.name == "dissolve") return ops->dissolve(s.text, why);
    if (s.name == "popup") return ops->popup(s.text, why);
    if (s.name == "edit-spool") return ops->editSpool(why);
    if (s.name == "create-spool") {
        // The first line is the name, which the parser requires to be there; it is taken off so
        // that only the adjoining components remain, possibly none.
        std::vector<std::string> words;
        std::istringstream in(s.text);
        for (std::string w; std::getline(in, w);) words.push_back(w);
        const std::string name = words.front();
        words.erase(words.begin());
        return ops->createSpool(name, static_cast<unsigned long>(s.value), words, why);
    }
    *why = "unknown spool line";
    return 0;
}
