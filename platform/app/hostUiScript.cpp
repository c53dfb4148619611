/*
 * Reads and plays the script lines that drive the host's menus, toolbars, icons, property pages,
 * host states and from-to entries. parseHostUiLine claims a verb from a fixed list, checks its
 * words and packs them into a step named after the verb; runHostUiStep dispatches on that name and
 * unpacks the fields. Where several names must stay apart, they travel in the step's text split by
 * line breaks. What the steps find or do goes to the log, and a failure hands its reason back in
 * *why. The from-to step edits a route's list and pushes its own undo step.
 */
#include "app/hostUiScript.h"
#include "app/CAmApp.h"
#include "app/CDPIHelper.h"
#include "app/appOpenRefusal.h"
#include "app/hostApplication.h"
#include "app/hostCommandManager.h"
#include "app/hostDocumentEvents.h"
#include "app/hostGuards.h"
#include "app/hostScriptSupport.h"
#include "app/qmlHost.h"
#include "app/uiToolBarManager.h"
#include "log/hostLog.h"
#include "log/utf8.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFromToEntry.h"
#include "ui/CMainFrame.h"
#include "ui/CMenu.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "win/files.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {
// Answers an empty string at the end of the line, which the parser turns into its "needs" errors.
std::string word(std::istringstream& in) {
    std::string w;
    in >> w;
    return w;
}

// Any value besides 0, 1 and 3 reads as "failed"; entryState passes -1 on purpose to get that.
const char* stateText(int s) {
    return s == 3 ? "checked" : s == 1 ? "enabled" : s == 0 ? "disabled" : "failed";
}

hostCommandManager_c* commandManager() {
    return am_GetApp()->hostApplication()->commandManager();
}

// The state of a menu entry: an item of a command group is polled as its
// toolbar button is; another entry shows what the menu holds.
std::string entryState(CMenu* menu, int pos) {
    // The menu item is tied to a command group item by its id equalling the item's key. The first
    // match in group order decides, and the search ends there.
    unsigned id = menu->GetMenuItemID(pos);
    for (hostCommandGroup_c* g : commandManager()->groups())
        for (const commandItem_s& it : g->items())
            if (static_cast<unsigned>(it.key) == id) {
                CComVariant r;
                HRESULT hr = am_GetApp()->hostApplication()->callAddin(it.stateMethod.c_str(), &r);
                // A call that fails, or that answers something other than a VT_I4, counts as -1
                // and so shows as failed instead of as disabled.
                return stateText(SUCCEEDED(hr) && r.vt == VT_I4 ? r.lVal : -1);
            }
    return menu->stateAt(pos) ? "disabled" : "enabled";
}

// The route's from-to list as it was before a from-to entry came in; its
// counterpart holds the list with the entry, so the entry can be made again.
class fromToUndo_c : public uiUndoObject_c {
public:
    // `list` is the list that undo() will put back, so it must be copied before the entry is
    // added. The route is not owned and has to outlive the step.
    fromToUndo_c(moFabricatedRoute_c* route, std::vector<moFromToEntry_s> list)
        : uiUndoObject_c(CString(L"From-To")), m_route(route), m_list(std::move(list)) {}
    int undo() override {
        m_route->setFromToList(m_list);
        // The edit's end writes the list back into the routing stream.
        m_route->setModified(1);
        return 1;
    }
    // The step only puts back the list it holds, so the same code serves both directions; which
    // way it goes depends on which list was stored.
    int redo() override { return undo(); }
    int isRedoSupported() const override { return 1; }
    // Has to be called before undo(), while the route still has the list to return to. With two
    // entries before and three after, the step holds two and the counterpart made here holds
    // three. A route without a list is held as an empty one.
    uiUndoObject_c* makeCounterpart() override {
        const std::vector<moFromToEntry_s>* now = m_route->getFromToList();
        return new fromToUndo_c(m_route, now ? *now : std::vector<moFromToEntry_s>());
    }

private:
    moFabricatedRoute_c* m_route;
    std::vector<moFromToEntry_s> m_list;
};

// The host's from-to import of one pair: the route of the top assembly's
// component ROUTE pairs connection point FROM CPOINT with TO CPOINT. The
// route's list is first read from its routing stream; the route is marked
// changed, so the end of its edit writes the stream its document saves.
int addFromToEntry(const std::string& text, std::string* why) {
    std::vector<std::string> w;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) w.push_back(line);
    // The parser wrote one word a line, so w[0] is the route, w[1] and w[2] the first end, w[3]
    // and w[4] the second.
    if (w.size() != 5) return scriptFail(why, "from-to needs ROUTE FROM CPOINT TO CPOINT");
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    moComponent_c* comp = top ? top->findComponentByName(CString(fromUtf8(w[0]))) : nullptr;
    moModel_c* m = comp ? comp->getModel(0) : nullptr;
    moFabricatedRoute_c* route = routeOfModel(m);
    if (!route) return scriptFail(why, "no route " + w[0]);
    // The ends are components of the assembly or of the route's own.
    for (size_t i : {1u, 3u})
        if (!top->findComponentByName(CString(fromUtf8(w[i]))) && !m->findComponentByName(CString(fromUtf8(w[i]))))
            return scriptFail(why, "no component " + w[i]);
    // The new entry is appended to a copy of the present list and the whole list is set again, so
    // the stored entries must be loaded first or they would be missing from it.
    if (!route->isFromToLoaded()) route->readWriteRoutingOLEStream(0, 8);
    std::vector<moFromToEntry_s> list =
        route->getFromToList() ? *route->getFromToList() : std::vector<moFromToEntry_s>();
    // Made before the entry is appended, so the step holds the earlier list. All the refusals are
    // above this line, so a refused entry neither allocates a step nor changes the route.
    auto* step = new fromToUndo_c(route, list);
    moFromToEntry_s e;
    for (int end = 0; end < 2; ++end) {
        // End 0 takes w[1] and w[2], end 1 takes w[3] and w[4].
        e.refName[end] = CString(fromUtf8(w[1 + 2 * static_cast<size_t>(end)]));
        e.cpointName[end] = CString(fromUtf8(w[2 + 2 * static_cast<size_t>(end)]));
    }
    list.push_back(e);
    route->setFromToList(list);
    route->setModified(1);
    // Pushed once the route holds the new list, so the top of the undo stack matches a change that
    // has been made.
    top->getUndoStack()->push(step);
    hostLogLine("from-to entry added " + w[0] + ": " + w[1] + " " + w[2] + " to " + w[3] + " " + w[4] + ", " +
                std::to_string(list.size()) + " in the list");
    return 1;
}

}  // namespace

// False means the verb belongs to someone else, and neither the step nor *error has been touched.
// True with a text in *error means the line is ours but bad, and the step may be half filled.
bool parseHostUiLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step, std::string* error) {
    static const char* const verbs[] = {"toolbar",       "menu",    "save-icons",  "icons",
                                        "host-state",    "page-up", "page-down",   "rename-component",
                                        "configuration", "from-to", "refuse-open", "refuse-save"};
    bool ours = false;
    for (const char* v : verbs) ours = ours || verb == v;
    if (!ours) return false;
    step->verb = hostScriptVerb_e::ui;
    step->name = verb;
    std::istringstream in(rest);
    error->clear();
    if (verb == "toolbar" || verb == "save-icons") {
        if (!scriptInt(word(in), &step->id)) *error = verb + " needs a group user id";
    } else if (verb == "menu") {
        // Taken whole, since menu titles can contain blanks.
        step->text = rest;
        if (rest.empty()) *error = "menu needs the title of a menu";
    } else if (verb == "icons") {
        std::string w = word(in);
        if (w != "new" && w != "old") *error = "icons takes new or old";
        step->value = w == "new" ? 1 : 0;
    } else if (verb == "host-state") {
        step->text = word(in);
        if (step->text.empty() || !scriptInt(word(in), &step->value)) *error = "host-state needs a name and an integer";
    } else if (verb == "page-up") {
        std::string w = word(in);
        if (w == "name" || w == "addin") {
            // Kind 1 is a template name and 2 an add-in title; runHostUiStep reads 0 as a template
            // id.
            step->kind = w == "name" ? 1 : 2;
            step->text = restOfLine(in);
            if (step->text.empty()) *error = "page-up " + w + " needs a text";
        } else if (!scriptInt(w, &step->id) || step->id <= 0) {
            *error = "page-up needs a template id, name NAME or addin TITLE";
        } else if (!restOfLine(in).empty()) {
            *error = "unexpected text after page-up";
        }
    } else if (verb == "rename-component") {
        // Both names in text, a line apart: name holds the verb the player
        // dispatches on.
        const std::string from = scriptWord(in), to = scriptWord(in);
        step->text = from + "\n" + to;
        if (from.empty() || to.empty()) *error = "rename-component needs a name and a new name";
    } else if (verb == "refuse-open" || verb == "refuse-save") {
        // The path as the open or the document's own save will name it;
        // none ends the refusal.
        step->text = restOfLine(in);
    } else if (verb == "configuration") {
        step->text = restOfLine(in);
        if (step->text.empty()) *error = "configuration needs a name";
    } else if (verb == "from-to") {
        // ROUTE FROM CPOINT TO CPOINT, a line apart in text.
        for (int i = 0; i < 5 && error->empty(); ++i) {
            // The loop stops at the first word that is missing or longer than 128 bytes. A good
            // line gives for instance "R1\nA\nCP1\nB\nCP2", which addFromToEntry splits into its
            // five words.
            const std::string w = scriptWord(in);
            if (w.empty() || w.size() > 128) *error = "from-to needs ROUTE FROM CPOINT TO CPOINT";
            step->text += (i ? "\n" : "") + w;
        }
    }
    // `menu` takes its text without reading the stream, so its own title would count as left over
    // here. `page-up` has already checked its tail, and `configuration` has taken the whole rest
    // as the name.
    if (error->empty() && verb != "menu" && verb != "page-up" && verb != "configuration" && !restOfLine(in).empty())
        *error = "unexpected text after " + verb;
    return true;
}

// Plays a step that parseHostUiLine filled without error. The active document may be null: the
// page verbs check that here, while the host state, rename and configuration verbs pass it on
// together with `why`.
int runHostUiStep(const hostScriptStep_s& s, std::string* why) {
    CAmApp* app = am_GetApp();
    uiModelDoc_c* doc = app->activeRecipeDoc();
    const std::string& verb = s.name;
    if (verb == "icons") {
        CDPIHelper_c::get()->setUseQM2016Icons(s.value);
        return 1;
    }
    if (verb == "host-state") return setHostGuard(doc, s.text, s.value, why);
    if (verb == "refuse-open") {
        am_RefuseFileOpen(CString(fromUtf8(s.text)));
        hostLogLine("host state refuse open " + (s.text.empty() ? std::string("none") : s.text));
        return 1;
    }
    if (verb == "refuse-save") {
        am_RefuseFileSave(CString(fromUtf8(s.text)));
        hostLogLine("host state refuse save " + (s.text.empty() ? std::string("none") : s.text));
        return 1;
    }
    if (verb == "toolbar") {
        hostCommandGroup_c* g = commandManager()->findGroup(s.id);
        uiToolBarManager_c* tb = app->mainFrame() ? app->mainFrame()->getToolBarManager() : nullptr;
        uiApiToolbar_s* t = tb ? tb->getToolBar(s.id) : nullptr;
        // Both are needed: the toolbar gives the title and place, the group gives the items to
        // poll.
        if (!g || !t) return scriptFail(why, "no toolbar " + std::to_string(s.id));
        hostLogLine("toolbar " + std::to_string(s.id) + " " + toUtf8(t->title) + (t->visible ? " shown" : " hidden") +
                    " at " + uiToolBarManager_c::placeText(*t));
        std::vector<itemState_s> states = g->poll();
        // States and items are paired by index, which relies on poll() answering in the order of
        // items().
        for (size_t i = 0; i < states.size(); ++i)
            hostLogLine("toolbar " + std::to_string(s.id) + " item " + std::to_string(states[i].key) + " " +
                        toUtf8(g->items()[i].commandMethod) + " " + stateText(states[i].state));
        return 1;
    }
    if (verb == "menu") {
        CMenu* menu = app->mainFrame() ? app->mainFrame()->GetMenu() : nullptr;
        std::wstring path = fromUtf8(s.text);
        size_t start = 0;
        // Goes down one popup per title. For "Tools\Routing" the first split is at 5, giving
        // "Tools", and the next title starts at 6; no further split is found, so "Routing" is the
        // last. A title that is not found, or a missing main frame, leaves menu null.
        while (menu) {
            size_t p = path.find(L'\\', start);
            menu = menu->findPopup(path.substr(start, p == std::wstring::npos ? std::wstring::npos : p - start));
            if (p == std::wstring::npos) break;
            start = p + 1;
        }
        if (!menu) return scriptFail(why, "no menu " + s.text);
        for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuStringW(static_cast<unsigned>(i), text, MF_BYPOSITION);
            // An entry without text is logged as a separator. It still uses up its position, so
            // the numbers logged are true menu positions.
            if (text.IsEmpty()) hostLogLine("menu " + s.text + " " + std::to_string(i) + " separator");
            else
                hostLogLine("menu " + s.text + " " + std::to_string(i) + " " + toUtf8(text.str()) + " " +
                            entryState(menu, i));
        }
        return 1;
    }
    if (verb == "save-icons") {
        hostCommandGroup_c* g = commandManager()->findGroup(s.id);
        const std::string& out = qmlHost_c::get().options().outDir;
        if (!g) return scriptFail(why, "no command group " + std::to_string(s.id));
        if (out.empty()) return scriptFail(why, "save-icons needs an output folder (--out)");
        std::filesystem::path dir = std::filesystem::path(out) / "icons";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        int n = 0;
        for (const auto* list : {&g->mainIconFiles(), &g->toolbarIconFiles()})
            for (const std::wstring& f : *list) {
                std::string bytes;
                // A missing file ends the step at once; the icons copied before it stay in the
                // folder.
                if (!readFileBytes(f, bytes)) return scriptFail(why, "icon file missing " + toUtf8(f));
                // Keeps what follows the last backslash: "res\a.png" has it at 3, leaving "a.png".
                // With no backslash, npos + 1 wraps to 0 and the whole name is kept. Files of the
                // same name in both lists share one target, and the later one wins.
                std::wstring name = f.substr(f.rfind(L'\\') + 1);
                std::ofstream(dir / toUtf8(name), std::ios::binary) << bytes;
                ++n;
            }
        hostLogLine("icons saved " + std::to_string(s.id) + ": " + std::to_string(n) + " files");
        return 1;
    }
    if (verb == "page-up") {
        if (!doc) return scriptFail(why, "no active document for a page");
        // The id is used only for a page named by id; the other two kinds start from 0 and get a
        // template name below.
        auto* page = new uiDvePage_c(s.kind == 0 ? s.id : 0, CString(L"qmlroutingdve"), doc, nullptr);
        if (s.kind == 1) page->setTemplateName(CString(fromUtf8(s.text)));
        if (s.kind == 2) {
            page->setTemplateName(CString(L"addin page"));
            page->setAPIPage(CString(fromUtf8(s.text)));
        }
        doc->activeBrepView();
        uiModelFrame_c* frame = doc->activeFrame();
        // Until showPage the page belongs to this function, so it is deleted when there is no
        // frame to take it. Afterwards it stays up until `page-down` or something else closes it.
        if (!frame) {
            delete page;
            return scriptFail(why, "the document has no frame");
        }
        frame->showPage(page);
        hostLogLine("page up " + (s.kind == 0 ? std::to_string(s.id) : s.text));
        return 1;
    }
    if (verb == "page-down") {
        uiDvePage_c* page = doc ? doc->activeDvePage() : nullptr;
        if (!page) return scriptFail(why, "no page is up");
        // The page is closed with the cancel code, not as accepted.
        page->close(PAGE_IDCANCEL);
        return 1;
    }
    if (verb == "rename-component") {
        // Splits the two names the parser joined: in "P-1\nP-2" the break is at 3, so the old name
        // is the first 3 characters and the new one starts at 4.
        const size_t nl = s.text.find('\n');
        return hostDocumentEvents_c::renameComponent(doc, CString(fromUtf8(s.text.substr(0, nl))),
                                                     CString(fromUtf8(s.text.substr(nl + 1))), why);
    }
    if (verb == "configuration") return hostDocumentEvents_c::setConfiguration(doc, CString(fromUtf8(s.text)), why);
    if (verb == "from-to") return addFromToEntry(s.text, why);
    // A verb added to the parser's list also needs a branch above, or its steps end here.
    return scriptFail(why, "unknown step " + verb);
}
