#include "app/hostModelCheck.h"
#include "afx/CString.h"
#include "app/CAmApp.h"
#include "app/hostDocSteps.h"
#include "app/hostInvariants.h"
#include "app/hostRouting.h"
#include "app/uiEnvironment.h"
#include "log/hostLog.h"
#include "log/hostLogWatch.h"
#include "log/utf8.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "resources/missingText.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/pcfReader.h"
#include "routing/routeStorageNodes.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRedoList.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "win/files.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char kWritten[] = "file written ";
const char kDeleted[] = "file deleted ";
const char kClosed[] = "document closed ";

std::string lowerExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string e = path.substr(dot);
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

bool isDocument(const std::string& extension) {
    return extension == ".qmlprt" || extension == ".qmlasm" || extension == ".qmldrw";
}

std::string bytesOf(const std::string& winPath) {
    std::string bytes;
    readFileBytes(fromUtf8(winPath), bytes);
    return bytes;
}

uiAssemblyDoc_c* topDocument() {
    return uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
}

// What the piping component file check needs from the model: the open ends
// of every route of the plant (a segment end no other segment and no
// fitting meets), in the file's frame, where a pipe's end may meet
// nothing. A file written relative to its route's start is checked without
// them: any pipe end may then be free.
pcfCheckOptions_s pcfOptionsOf(uiAssemblyDoc_c* top) {
    pcfCheckOptions_s options;
    uiEnvironment_c* env = uiEnvironment_c::get();
    // The writer's bit for co-ordinates relative to the route's start.
    constexpr int kRelativeToRouteStart = 0x2;
    if (!top || !top->getModel() || (env && (env->peekInt(prefBendTableOptions) & kRelativeToRouteStart)))
        return options;
    bool anyRoute = false;
    auto addRoute = [&](moFabricatedRoute_c* route, const mgXform_c& placement) {
        sgSketch* sk = route ? route->getRouteSketch() : nullptr;
        if (!sk) return;
        anyRoute = true;
        std::map<int, std::pair<int, mgPoint_c>> ends;  // point index: segments ending there, where
        auto count = [&](const sgPointHandle& p) {
            auto& [n, at] = ends[p.getIndex()];
            ++n;
            at = p.getPoint();
        };
        for (sgLineHandle h = sk->lineBegin(); h != sk->lineEnd(); sk->nextHandle(h))
            if (!h.isConstructionGeom()) {
                count(h.getStartPointHandle());
                count(h.getEndPointHandle());
            }
        for (sgArcHandle h = sk->arcBegin(); h != sk->arcEnd(); sk->nextHandle(h))
            if (!h.isConstructionGeom()) {
                count(h.getStartPointHandle());
                count(h.getEndPointHandle());
            }
        for (const auto& [index, end] : ends) {
            sgPointHandle p(sk, index);
            if (end.first != 1 || route->findFitting(&p, 1)) continue;
            // In the file's compass: the plant's X east, its Y up (the
            // file's Z), its Z south (minus the file's Y).
            const mgPoint_c q = end.second * placement;
            options.openEnds.push_back({q.x(), -q.z(), q.y()});
        }
    };
    // A route assembly opened on its own is the frame of its file.
    if (isRouteAssembly(top->getModel()))
        addRoute(static_cast<moRouteAssembly_c*>(top->getModel())->getRoute(), mgXform_c());
    forEachRouteNode(top->getModel(), [&](moComponent_c* c, moFabricatedRoute_c* route, const std::wstring&) {
        addRoute(route, c->getTotalTransform());
    });
    options.openEndsKnown = anyRoute;
    return options;
}

// A file or folder the step wrote, made, copied or moved (its target) that
// lies outside the output folder, changed since the step began: the run's
// inputs are only read. (A file the step wrote and then moved or deleted is
// nowhere: its name resolves into the root, where nothing changed.)
std::string writtenOutsideOut(const std::vector<std::string>& lines, size_t from, fs::file_time_type since) {
    const winFiles_c& files = winFiles_c::get();
    const std::string& out = files.outputRoot();
    if (out.empty()) return {};
    for (size_t i = from; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::string path;
        for (const char* made : {kWritten, "folder created "})
            if (line.compare(0, std::strlen(made), made) == 0) path = line.substr(std::strlen(made));
        if (path.empty() && (line.rfind("file copied ", 0) == 0 || line.rfind("file moved ", 0) == 0))
            if (const size_t to = line.rfind(" to "); to != std::string::npos) path = line.substr(to + 4);
        if (path.empty()) continue;
        const std::string host = files.hostPath(fromUtf8(path));
        if (host.compare(0, out.size() + 1, out + "/") == 0 || host == out) continue;
        std::error_code ec;
        const fs::file_time_type when = fs::last_write_time(host, ec);
        if (!ec && when >= since) return "written outside the output folder: " + path + " (at " + host + ")";
    }
    return {};
}

// Has the assembly a component of the part file (its path as the log
// gives it)?
bool holdsPartFile(const moModel_c* assembly, const std::string& path) {
    const auto folded = [](std::wstring t) {
        for (wchar_t& c : t) c = static_cast<wchar_t>(std::towlower(c));
        return t;
    };
    const std::wstring want = folded(fromUtf8(path));
    for (const moComponent_c* c : assembly->getComponents())
        if (c && folded(winFiles_c::get().absolute(c->file().str())) == want) return true;
    return false;
}

}  // namespace

hostModelCheck_c::hostModelCheck_c() {
    setHostLogWatcher([this](const std::string& line) { fileWritten(line); });
}

hostModelCheck_c::~hostModelCheck_c() {
    setHostLogWatcher({});
}

// A part file is read the moment it is written, with the route being
// edited then: two route assemblies that write one file would otherwise
// leave only the last. What each wrote is kept until the file is deleted
// or the plant closes: a route that rewrites a file another route wrote
// steps before changes that route's part as much as in one step.
void hostModelCheck_c::fileWritten(const std::string& line) {
    if (line.rfind(kDeleted, 0) == 0) {
        m_partBytes.erase(line.substr(sizeof kDeleted - 1));
        return;
    }
    if (line.rfind(kClosed, 0) == 0) {
        if (!m_plantTitle.empty() && line.substr(sizeof kClosed - 1) == m_plantTitle) m_partBytes.clear();
        return;
    }
    if (line.compare(0, sizeof kWritten - 1, kWritten) != 0) return;
    const std::string path = line.substr(sizeof kWritten - 1);
    if (lowerExtension(path) != ".qmlprt") return;
    // A route is known by its assembly's model: each edit of it is a
    // document of its own.
    uiAssemblyDoc_c* top = topDocument();
    uiAssemblyDoc_c* edited = top ? top->getActiveRoute() : nullptr;
    const void* route = edited ? static_cast<const void*>(edited->getModel()) : nullptr;
    m_partBytes[path][route] = {bytesOf(path), m_steps};
}

void hostModelCheck_c::before(const hostScriptStep_s& s) {
    ++m_steps;
    m_undo.before(s);
    if (m_undo.statesTaken() != m_statesTaken) {
        m_statesTaken = m_undo.statesTaken();
        m_errorsSettled = routeErrorsState(topDocument());
        m_stepsSinceTaken = 0;
    }
    ++m_stepsSinceTaken;
    m_logAt = hostLog_c::get().lines().size();
    // Another plant (or none) is another set of routes.
    uiAssemblyDoc_c* top = topDocument();
    const std::string title = top ? toUtf8(top->GetTitle().str()) : std::string();
    if (title != m_plantTitle) m_partBytes.clear();
    m_plantTitle = title;
    m_topBefore = top;
    m_undoStepsBefore = top ? top->getUndoStack()->size() : 0;
    // The undo check took what a save writes when no command ran since.
    m_savedBefore =
        uiCommandManager_c::get().runningCommands().empty() ? m_undo.stateAfter() : hostVerbUndo_c::savedState(top);
    m_routeStateBefore = routeErrorsState(top);
    // A file's time of change is read back from the file system, whose
    // clock may run a little behind: a second's grace.
    m_stepBegan = fs::file_time_type::clock::now() - std::chrono::seconds(1);
}

std::string hostModelCheck_c::emptyDocument() {
    const std::string& out =
        winFiles_c::get().outputRoot().empty() ? winFiles_c::get().root() : winFiles_c::get().outputRoot();
    std::error_code ec;
    if (out.empty() || !fs::is_directory(out, ec)) return {};
    for (auto it = fs::recursive_directory_iterator(out, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || !isDocument(lowerExtension(it->path().string()))) continue;
        if (it->file_size(ec) == 0 && !ec) {
            const std::wstring win = winFiles_c::get().winPath(it->path().string());
            return toUtf8(win.empty() ? fromUtf8(it->path().string()) : win);
        }
    }
    return {};
}

hostModelCheck_c::fileTree_t hostModelCheck_c::filesOutside(const std::string& root, const std::string& out) {
    fileTree_t tree;
    std::error_code ec;
    const fs::path outPath = out.empty() ? fs::path() : fs::weakly_canonical(out, ec);
    auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string leaf = p.filename().string();
        // Build folders and hidden ones are written by the tools around
        // the run, and the output folder by the run itself.
        const bool top = it.depth() == 0 && (leaf.rfind("build", 0) == 0 || leaf.rfind(".", 0) == 0);
        if (it->is_directory(ec) && (top || (!out.empty() && fs::weakly_canonical(p, ec) == outPath))) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        std::error_code e2;
        const auto size = it->file_size(e2);
        const auto when = it->last_write_time(e2).time_since_epoch().count();
        tree[p.string()] = std::to_string(size) + " bytes, changed at " + std::to_string(when);
    }
    return tree;
}

std::string hostModelCheck_c::changedOutside(const fileTree_t& before, const fileTree_t& after) {
    for (const auto& [path, was] : before) {
        const auto it = after.find(path);
        if (it == after.end()) return path + " was removed outside the output folder";
        if (it->second != was) return path + " was written outside the output folder";
    }
    for (const auto& [path, now] : after)
        if (!before.count(path)) return path + " was made outside the output folder";
    return {};
}

std::string hostModelCheck_c::firstDifference(const std::string& want, const std::string& got) {
    size_t at = 0;
    while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
    const size_t from = at > 100 ? at - 100 : 0;
    // One line, as the run's error line is.
    auto flat = [](std::string t) {
        for (char& c : t)
            if (c == '\n' || c == '\r') c = ' ';
        return t;
    };
    return "after \"" + flat(want.substr(from, at - from)) + "\": \"" + flat(want.substr(at, 80)) + "\" became \"" +
           flat(got.substr(at, 80)) + "\"";
}

int hostModelCheck_c::after(const hostScriptStep_s& s, std::string* why) {
    if (!m_undo.after(s, why)) return 0;
    const std::vector<std::string>& lines = hostLog_c::get().lines();
    // A text the step loaded that has none shows the user "#<id>".
    for (size_t i = m_logAt; i < lines.size(); ++i)
        if (lines[i].compare(0, sizeof kStringWithoutText - 1, kStringWithoutText) == 0) {
            *why = "message " + lines[i].substr(sizeof kStringWithoutText - 1) + " has no text";
            return 0;
        }
    // Files the step wrote.
    for (size_t i = m_logAt; i < lines.size(); ++i) {
        if (lines[i].compare(0, sizeof kWritten - 1, kWritten) != 0) continue;
        const std::string path = lines[i].substr(sizeof kWritten - 1);
        const std::string extension = lowerExtension(path);
        // A save writes every document whole; other steps may leave a
        // file made only to prove that its name can be written.
        if (isDocument(extension) && s.verb == hostScriptVerb_e::save) {
            std::error_code ec;
            const std::string host = winFiles_c::get().hostPath(fromUtf8(path));
            if (fs::exists(host, ec) && fs::file_size(host, ec) == 0 && !ec) {
                *why = "document " + path + " is 0 bytes";
                return 0;
            }
        } else if (extension == ".pcf") {
            const std::vector<std::string> problems =
                pcfReader_c::check(pcfReader_c::read(bytesOf(path)), pcfOptionsOf(topDocument()));
            if (!problems.empty()) {
                *why = "piping component file " + path + ": " + problems.front();
                return 0;
            }
        }
    }
    if (std::string outside = writtenOutsideOut(lines, m_logAt, m_stepBegan); !outside.empty()) {
        *why = outside;
        return 0;
    }
    // A route's write of an earlier step counts while the route still
    // holds a component of that file: a part file a route wrote for another
    // (a re-used copy's, made while the original is edited) is that one's.
    // A write while no route was edited counts while any route holds it.
    // Found by the key a write kept, which may name a model gone since.
    std::set<const moModel_c*, std::less<>> routes;
    if (uiAssemblyDoc_c* top = topDocument(); top && top->getModel())
        forEachRouteNode(top->getModel(), [&](moComponent_c* c, moFabricatedRoute_c*, const std::wstring&) {
            if (moModel_c* m = c->getModel(0)) routes.insert(m);
        });
    auto held = [&](const void* route, const std::string& path) {
        if (route) {
            auto it = routes.find(route);
            return it != routes.end() && holdsPartFile(*it, path);
        }
        for (const moModel_c* m : routes)
            if (holdsPartFile(m, path)) return true;
        return false;
    };
    for (const auto& [path, byRoute] : m_partBytes) {
        const std::string* first = nullptr;
        for (const auto& [route, written] : byRoute) {
            if (written.step != m_steps && !held(route, path)) continue;
            if (!first) first = &written.bytes;
            else if (written.bytes != *first) {
                *why = "part file " + path + " written by two route assemblies with different contents";
                return 0;
            }
        }
    }
    // A command still running has not made its change yet.
    if (!uiCommandManager_c::get().runningCommands().empty()) return 1;
    uiAssemblyDoc_c* top = topDocument();
    if (top && top->getModel()) {
        // While a route is edited its pipes follow its sketch at the next
        // rebuild.
        const bool placed = !top->getActiveRoute() || s.verb == hostScriptVerb_e::rebuild;
        if (std::string broken = checkRouteModel(top->getModel(), placed); !broken.empty()) {
            *why = "route model: " + broken;
            return 0;
        }
        // Errors are weighed again at a rebuild: until then they may name
        // what the step just changed.
        if (std::string broken = placed ? checkRouteErrors(top) : std::string(); !broken.empty()) {
            *why = "route errors: " + broken;
            return 0;
        }
    }
    // The route errors and callouts as the document held them when the
    // undo check last took the model's state, and as it holds them now.
    // A command that ran over several lines may have shown or hidden
    // callouts on the way (a view's toggle, no undo step of its own): its
    // undo is weighed by the model alone.
    bool errorsJudged = false;
    if (m_undo.statesTaken() != m_statesTaken) {
        m_statesTaken = m_undo.statesTaken();
        m_errorsBefore = m_errorsSettled;
        m_errorsSettled = routeErrorsState(top);
        errorsJudged = m_stepsSinceTaken == 1;
        m_stepsSinceTaken = 0;
    }
    const std::string& errorsWere = m_errorsBefore;
    if (top && m_undo.changedWithOneStep()) {
        const std::string& was = m_undo.stateBefore();
        const std::string& now = m_undo.stateAfter();
        const std::string& errorsNow = m_errorsSettled;
        const std::string broken = inCopy([&]() -> std::string {
            uiAssemblyDoc_c* doc = topDocument();
            if (!doc || !doc->getUndoStack()->top()) return "no undo step to undo";
            const bool redoes = doc->getUndoStack()->top()->isRedoSupported();
            const std::string name = toUtf8(doc->getUndoStack()->top()->getName().str());
            if (!doc->getUndoStack()->pop()) return "the undo of \"" + name + "\" failed";
            if (!am_GetApp()->isOpen(doc)) return {};
            const std::string undone = hostVerbUndo_c::savedState(doc);
            if (undone != was)
                return "undoing \"" + name + "\" does not give the model before it: " + firstDifference(was, undone);
            if (const std::string errors = routeErrorsState(doc); errorsJudged && errors != errorsWere)
                return "undoing \"" + name + "\" does not give the route errors and callouts before it: " +
                       firstDifference(errorsWere, errors);
            if (!redoes) return {};
            if (!doc->getRedoList()->pop()) return "the redo of \"" + name + "\" failed";
            const std::string redone = hostVerbUndo_c::savedState(doc);
            if (redone != now)
                return "redoing \"" + name + "\" does not give the model after it: " + firstDifference(now, redone);
            if (const std::string errors = routeErrorsState(doc); errorsJudged && errors != errorsNow)
                return "redoing \"" + name +
                       "\" does not give the route errors and callouts after it: " + firstDifference(errorsNow, errors);
            return {};
        });
        if (!broken.empty()) {
            *why = broken;
            return 0;
        }
    }
    if (s.verb == hostScriptVerb_e::rebuild && top) {
        const std::string broken = inCopy([]() -> std::string {
            uiAssemblyDoc_c* doc = topDocument();
            const std::string once = hostVerbUndo_c::savedState(doc);
            // A rebuild that ended the route's edit (a flattened copy
            // brought up to date) leaves nothing to rebuild again.
            if (!doc || !doc->getActiveRoute()) return {};
            std::string why;
            if (!hostDocSteps_c::rebuild(&why)) return "a second rebuild failed: " + why;
            const std::string twice = hostVerbUndo_c::savedState(topDocument());
            if (twice != once)
                return "a rebuild straight after a rebuild changed the model: " + firstDifference(once, twice);
            return {};
        });
        if (!broken.empty()) {
            *why = broken;
            return 0;
        }
    }
    return 1;
}

int hostModelCheck_c::refused(const hostScriptStep_s& s, std::string* why) {
    uiAssemblyDoc_c* top = topDocument();
    const std::string what = "the refused " + (s.verbText.empty() ? std::string("step") : s.verbText);
    if (top != m_topBefore) {
        *why = what + " changed the top document";
        return 0;
    }
    if (!top) return 1;
    if (const int steps = top->getUndoStack()->size(); steps != m_undoStepsBefore) {
        *why = what + (steps > m_undoStepsBefore ? " left an undo step" : " took an undo step away");
        return 0;
    }
    if (const std::string now = hostVerbUndo_c::savedState(top); now != m_savedBefore) {
        *why = what + " changed what a save writes: " + firstDifference(m_savedBefore, now);
        return 0;
    }
    if (const std::string now = routeErrorsState(top); now != m_routeStateBefore) {
        *why = what + " changed the route errors and callouts: " + firstDifference(m_routeStateBefore, now);
        return 0;
    }
    return 1;
}

int hostModelCheck_c::roundTrip(std::string* why) {
    uiAssemblyDoc_c* top = topDocument();
    if (!top || !top->getModel() || top->GetPathName().IsEmpty()) return 1;
    const std::string broken = inCopy([]() -> std::string {
        uiAssemblyDoc_c* doc = topDocument();
        const CString path = doc->GetPathName();
        // The plant is the active document the save writes.
        am_GetApp()->activateDocument(doc);
        // The route being edited is edited and rebuilt again once opened.
        CString edited;
        if (uiAssemblyDoc_c* route = doc->getActiveRoute(); route && doc->getModel())
            forEachRouteNode(doc->getModel(), [&](moComponent_c* c, moFabricatedRoute_c*, const std::wstring& node) {
                if (c->getModel(0) == route->getModel() && node.find(L'/') == std::wstring::npos) edited = c->name();
            });
        std::string why;
        if (!hostDocSteps_c::save("", &why)) return "the plant was not saved: " + why;
        const std::string saved = hostVerbUndo_c::savedState(doc);
        if (!am_GetApp()->closeDocument(doc)) return "the plant did not close";
        if (!am_GetApp()->openDocument(path)) return "the saved plant does not open again";
        uiAssemblyDoc_c* again = topDocument();
        // A host that has not made the reopened plant its top yet: the
        // document opened at the plant's path.
        if (uiModelDoc_c* opened = am_GetApp()->findDocument(path);
            !again && opened && opened->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)))
            again = static_cast<uiAssemblyDoc_c*>(opened);
        if (!again) return "the saved plant opens without its top assembly";
        if (!edited.IsEmpty()) {
            if (!hostRouting_c::editRoute(again, edited, &why)) return "the reopened route is not edited: " + why;
            if (!hostDocSteps_c::rebuild(&why)) return "the reopened route is not rebuilt: " + why;
        }
        const std::string opened = hostVerbUndo_c::savedState(again);
        if (opened != saved) return "the saved plant opens as another model: " + firstDifference(saved, opened);
        return {};
    });
    if (broken.empty()) return 1;
    *why = broken;
    return 0;
}

std::string hostModelCheck_c::inCopy(const std::function<std::string()>& check) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe for the check's copy of the host";
    // What the host has buffered for its streams is written once, by itself.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return "no copy of the host for the check";
    }
    if (pid == 0) {
        close(fds[0]);
        // A copy that hangs is ended, and the parent says so.
        alarm(300);
        hostLog_c::get().setEcho(false);
        setHostLogWatcher({});
        std::string result;
        winFiles_c& files = winFiles_c::get();
        std::error_code ec;
        std::string scratch = (fs::temp_directory_path(ec) / "routehost-check-XXXXXX").string();
        if (ec || !mkdtemp(scratch.data())) result = "no scratch folder for the check";
        else {
            if (!files.outputRoot().empty())
                fs::copy(files.outputRoot(), scratch, fs::copy_options::recursive | fs::copy_options::copy_symlinks,
                         ec);
            if (ec) result = "the output folder could not be copied for the check: " + ec.message();
            else {
                // A root file the run deleted shows again in the copy: no
                // check looks for one.
                files.setOutputRoot(scratch);
                result = check();
            }
            fs::remove_all(scratch, ec);
        }
        for (size_t at = 0; at < result.size();) {
            const ssize_t n = write(fds[1], result.data() + at, result.size() - at);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        close(fds[1]);
        // No destructors and no exit handlers: they are the parent's.
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0) text.append(buf, static_cast<size_t>(n));
        else if (n < 0 && errno == EINTR) continue;
        else break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (WIFSIGNALED(status))
        return "the check's copy of the host died of signal " + std::to_string(WTERMSIG(status)) +
               (WTERMSIG(status) == SIGALRM ? " (it hung)" : "");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the check's copy of the host ended with status " + std::to_string(WEXITSTATUS(status));
    return text;
}
