// Starting a route from the design library or from outside data: the
// drag-and-drop commands open the design-library task pane at the route
// library's folder of the route kind, with a message page and a quick tip;
// the route guides switch the routing quick tips to a route kind's guide.
#include "app/CAmApp.h"
#include "app/uiEnvironment.h"
#include "commandmap/qmlRoutingUIMap.h"
#include "commandmap/routeCommandChecks.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "pagedata/routeCommandIds.h"
#include "pagedata/routePageIds.h"
#include "resources/stringTable.h"
#include "ui/CMainFrame.h"
#include "ui/CQuickTipsHelper.h"
#include "ui/dlgLoader.h"
#include "ui/uiBaseView.h"
#include "ui/uiDocManager.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiTaskPanes.h"
#include "win/files.h"
#include "win/findFiles.h"

#include <string>

namespace {
// Opens the design-library pane at the folder for a route kind, and holds smaller handlers that
// switch quick tips, post import commands or open the library wizard. A drag-and-drop handler
// passes a folder name to one method, which searches the library tree, settles on a root and a
// found folder, and hands both to a second method. That one shows the message page, repairs paths
// that do not exist, registers the library with the search rules, navigates the pane and places
// the tip. Paths gain and lose their trailing backslash along the way, so the order of trimming
// and appending matters.
constexpr int kDesignLibraryTitle = 52923;
constexpr int kLibrarySearchRules = 39;
constexpr int kRouteGuideWindow = 8;
constexpr int kRouteGuidePage = 1794;
constexpr unsigned kHostPnIDImport = 43699;
// The tip beside the design-library pane.
constexpr int kTipKind = 1;
constexpr int kTipAttachToPane = 2;    // tagDlgAttachToWhat
constexpr int kTipArrowPosition = 15;  // tagDlgArrowPosition

// Strips every trailing backslash so that callers can append exactly one. A string made up only of
// backslashes becomes empty.
CString trimTrailingBackslashes(CString s) {
    std::wstring w = s.str();
    while (!w.empty() && w.back() == L'\\') w.pop_back();
    return CString(w);
}

bool folderExists(const CString& path) {
    if (path.IsEmpty()) return false;
    uint32_t a = GetFileAttributesW(path.str().c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so the directory bit alone would take a missing
    // path for a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether the ";"-separated folder list holds the folder (no case).
bool rulesHold(const CString& rules, const CString& folder) {
    std::wstring all = rules.str(), want = lowerW(folder.str());
    size_t from = 0;
    // With "ab;cd" the first pass compares characters 0 to 1 and moves from to 3; the second finds
    // no separator, sets to to 5 and from to 6, which ends the loop. Entries are compared whole,
    // so a trailing backslash or a blank makes them differ.
    while (from <= all.size()) {
        size_t to = all.find(L';', from);
        if (to == std::wstring::npos) to = all.size();
        if (lowerW(all.substr(from, to - from)) == want) return true;
        from = to + 1;
    }
    return false;
}

// The component of the model tree whose model is m, or null.
moComponent_c* componentOfModel(const moModel_c* tree, const moModel_c* m) {
    if (!tree || !m) return nullptr;
    for (moComponent_c* c : tree->getComponents()) {
        // A component is tested before the tree below it, so the search runs depth first and the
        // first match wins.
        if (c->getModel(1) == m) return c;
        if (moComponent_c* below = componentOfModel(c->getModel(1), m)) return below;
    }
    return nullptr;
}

// An electrical route starts from the library in the assembly that holds the
// route being edited: that assembly becomes the edited one again.
void leaveRouteEditing(uiModelDoc_c* doc) {
    moComponent_c* comp = doc ? doc->getEditTargetComponent() : nullptr;
    // A lightweight component cannot be left for its parent's edit.
    if (!comp || !isRouteAssembly(comp->getModel(1)) || comp->isLightWeightComponent(0) || !comp->parent()) return;
    // Without a parent component the route sits in the document's own model.
    moComponent_c* parent = componentOfModel(doc->getModel(), comp->parent());
    // A null parent is passed on when the route sits in the document's own model. If the parent is
    // itself a route assembly, the edit target stays as it is.
    if (!parent || !isRouteAssembly(parent->getModel(1))) doc->setEditTarget(parent);
}

void postToActiveView(unsigned command) {
    uiModelDoc_c* doc = activeDocument();
    // Posted, not sent: the handler returns first and the command runs when the view's message
    // queue gets to it.
    if (uiBaseView_c* view = doc ? doc->activeBrepView() : nullptr)
        PostMessageW(view->getViewWindow(), WM_COMMAND, command, 0);
}
}  // namespace

// Searches depth first for a folder name, ignoring case. The folder must end in a backslash
// because names are appended directly to it. On success it returns 0 and overwrites wanted with
// the full path, again ending in a backslash; otherwise it returns 1 and wanted still holds the
// name, which the search of the next branch relies on.
int qmlRoutingUIMap_c::findSubfolderByName(const CString& folder, CString* wanted) {
    WIN32_FIND_DATAW entry;
    const std::wstring base = folder.str();
    HANDLE listing = FindFirstFileW((base + L"*.*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) return 1;
    int result = 1;
    do {
        const std::wstring name = entry.cFileName;
        // In a do-while loop, continue jumps to the condition, so FindNextFileW still moves on to
        // the next entry.
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name == L"." || name == L"..") continue;
        // A link (or junction) may lead back up the library: following it
        // would search the same folders without end.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
        const CString sub(base + name + L"\\");
        if (equalNoCase(name, wanted->str())) {
            *wanted = sub;
            result = 0;
        } else if (findSubfolderByName(sub, wanted) == 0) {
            result = 0;
        }
    } while (result != 0 && FindNextFileW(listing, &entry));
    // The loop has no return in it, so each opened listing is closed here. A recursive search
    // keeps one handle open per level.
    FindClose(listing);
    return result;
}

void qmlRoutingUIMap_c::openLibraryPaneForRoute(const wchar_t* folderName, int messageId, int tipId,
                                                int leaveRouteEdit) {
    uiEnvironment_c* env = uiEnvironment_c::get();
    if (leaveRouteEdit) leaveRouteEditing(activeDocument());
    CString root = env->getRouteLibPath(0);
    CString found(folderName);
    // The trim and the append together give exactly one backslash, whether or not the configured
    // path had one.
    root = trimTrailingBackslashes(root) + L"\\";
    const int missing = findSubfolderByName(root, &found);
    found = trimTrailingBackslashes(found);
    root = trimTrailingBackslashes(root);
    // With nothing found, the named folder directly under the first library path is tried, then
    // under the second. If neither exists both paths are left empty, and
    // openRouteLibraryTaskPane() falls back to the first library path itself.
    if (missing) {
        root = root + L"\\" + folderName;
        if (!folderExists(root)) root = trimTrailingBackslashes(env->getRouteLibPath(1)) + L"\\" + folderName;
        if (!folderExists(root)) root = CString();
        found = CString();
    }
    root = trimTrailingBackslashes(root);
    env->m_libraryPaneForRoute = 1;
    openRouteLibraryTaskPane(messageId, root, found, ut_LoadString(tipId));
}

void qmlRoutingUIMap_c::openRouteLibraryTaskPane(int messageId, const CString& libraryPathIn,
                                                 const CString& foundFolderIn, const CString& tipTitle) {
    uiModelDoc_c* doc = activeDocument();
    if (!doc) return;
    // Shown before the paths are checked, so the message appears even when no library path is set
    // and the pane stays closed.
    showDveMessagePage(doc, messageId);
    uiEnvironment_c* env = uiEnvironment_c::get();
    CString libraryPath = libraryPathIn, foundFolder = foundFolderIn;
    if (!folderExists(libraryPath)) libraryPath = env->getRouteLibPath(0);
    // Depends on the line above: a missing found folder takes the library path after that has been
    // replaced, not the one passed in.
    if (!folderExists(foundFolder)) foundFolder = libraryPath;
    if (libraryPath.IsEmpty()) return;
    SearchRules_c* rules = env->getFolderSearchRules();
    CString folders = rules->getFolders(kLibrarySearchRules, 1, false);
    // Added only if not yet listed, so opening the pane again does not lengthen the list.
    if (!rulesHold(folders, libraryPath)) rules->setFolders(kLibrarySearchRules, folders + L";" + libraryPath);
    CMainFrame* frame = ui_GetMainFrame();
    if (!frame) return;
    // This setting is used twice: it decides whether the pane has to be displayed first, and
    // further down which pane the tip is placed against.
    const int inContainer = env->getBOOL(prefTaskPaneInContainer);
    if (uiTaskPane_c* pane = frame->getTaskPane(); pane && !inContainer) pane->display(0, 0, 0);
    frame->ShowTaskPaneTabByTitle(kDesignLibraryTitle);
    if (uiContentManagerTaskPaneManager_c* manager = frame->getContentManagerTaskPaneManager()) {
        manager->setView(3);
        manager->navigate(libraryPath, foundFolder);
    }
    if (tipTitle.IsEmpty()) return;
    uiTaskPane_c* pane =
        inContainer ? frame->GetContainerPaneByTitle(ut_LoadString(kDesignLibraryTitle)) : frame->getTaskPane();
    // Without a pane the tip is still requested, at screen position 0, 0.
    CPoint corner = pane ? pane->clientTopLeftOnScreen() : CPoint(0, 0);
    if (CQuickTipsHelper* tips = CQuickTipsHelper::get())
        tips->showQuickTip(kTipKind, static_cast<int>(corner.x), static_cast<int>(corner.y), 0, 0, 0, CString(),
                           tipTitle, kTipAttachToPane, kTipArrowPosition, nullptr, 0, 0, 0, 0, 0);
}

// Changes the quick tip mode only while routing tips are on, assembly tips are off and the guide
// window is the route one. With a document open, another active page or a sketch in progress also
// stops it; with none open those two tests are skipped.
void qmlRoutingUIMap_c::routeGuide(unsigned quickTipMode) {
    uiEnvironment_c* env = uiEnvironment_c::get();
    if (!env->getShowQuickTipsRouting() || env->getShowQuickTipsAssembly()) return;
    if (env->getCurentQuickTipGuideWindowType() != kRouteGuideWindow) return;
    uiModelDoc_c* doc = activeDocument();
    if (doc) {
        uiDvePage_c* page = doc->activeDvePage();
        if (page && (!page->isTemplateByNumber() || page->getTemplateId() != kRouteGuidePage)) return;
        if (doc->getSketchInProgress()) return;
    }
    env->setQuickTipMode(quickTipMode);
}

void qmlRoutingUIMap_c::OnCreatePipingRtbyDragDrop() {
    openLibraryPaneForRoute(L"piping", 25077, 24725, 0);
}
void qmlRoutingUIMap_c::OnCreateFlexTubingRtbyDragDrop() {
    openLibraryPaneForRoute(L"tubing", 25078, 24724, 0);
}
void qmlRoutingUIMap_c::OnCreateElecRtbyDragDrop() {
    // The one drag-and-drop handler that passes 1 last, so an edited route is left before the
    // library is opened.
    openLibraryPaneForRoute(L"electrical", 20576, 24726, 1);
}
void qmlRoutingUIMap_c::OnCreateUserdefinedRtbyDragDrop() {
    openLibraryPaneForRoute(L"hvac", 29786, 29785, 0);
}

void qmlRoutingUIMap_c::OnPipingRouteGuide() {
    routeGuide(0x1000000);
}
void qmlRoutingUIMap_c::OnFlexTubingRouteGuide() {
    routeGuide(0x2000000);
}
void qmlRoutingUIMap_c::OnElecRouteGuide() {
    routeGuide(0x4000000);
}
void qmlRoutingUIMap_c::OnRouteGuide() {
    routeGuide(0x800000);
}

void qmlRoutingUIMap_c::OnCreatePipingRtbyPnID() {
    postToActiveView(kHostPnIDImport);
}
void qmlRoutingUIMap_c::OnCreateElecRtbyFromToImport() {
    postToActiveView(kCmdFromToImport);
}

void qmlRoutingUIMap_c::OnWizardFromTo() {
    uiModelDoc_c* doc = activeDocument();
    if (doc && modelDocState_c::isAssemblyDoc(doc))
        dlgLoader_c page(kPageElecLibraryWizard, L"qmlroutingdve", doc, nullptr);
}
