// routehost: the headless host. Loads the add-in, plays a script of host
// actions, prints the event log and says which step failed.
#include "app/hostModelCheck.h"
#include "app/hostScript.h"
#include "app/qmlHost.h"
#include "com/guidSeed.h"
#include "log/hostLog.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdlib.h>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kExitFailedStep = 1;
constexpr int kExitUsage = 2;

const char* const kUsage =
    "usage: routehost SCRIPT [--root DIR] [--out DIR] [--echo] [--check] [--check-undo]\n"
    "  SCRIPT      host actions, one a line (see examples/README.md)\n"
    "  --root DIR  folder under which Windows paths live (default: .)\n"
    "  --out DIR   where what the run writes goes: DIR/<script name>/, laid out\n"
    "              as under the root; the root itself is only read (without\n"
    "              --out the run's files go with the run)\n"
    "  --echo      also write each log line to stderr as it happens\n"
    "  --check     check mode: after every step that changes the model, check\n"
    "              what must always hold (route parts on their lines, one undo\n"
    "              step that undoes and redoes exactly, a rebuild after a rebuild\n"
    "              changing nothing, no empty or clashing files, piping component\n"
    "              files read back, and at the end and at check-roundtrip the\n"
    "              plant saved and opened again); the first breach stops the run\n"
    "              with \"line N: invariant: ...\". The run's log and files are\n"
    "              as without it. Includes --check-undo.\n"
    "  --check-undo  fail a step that changes the model but leaves no undo step\n"
    "              (or leaves one and changes nothing)\n";

int usage(const std::string& why) {
    std::cerr << "routehost: " << why << "\n" << kUsage;
    return kExitUsage;
}

// The run's own output folder under --out, emptied of an earlier run's
// files so a second run gives the same files. Only a folder that routehost
// made (it holds the marker) is emptied; any other is refused.
const char kRunMarker[] = ".routehost-run";

bool prepareRunFolder(const fs::path& dir, std::string* why) {
    std::error_code ec;
    if (fs::exists(dir, ec)) {
        if (!fs::is_directory(dir, ec)) {
            *why = "output folder " + dir.string() + " is a file";
            return false;
        }
        bool empty = fs::is_empty(dir, ec);
        if (!empty && !fs::exists(dir / kRunMarker, ec)) {
            *why = "output folder " + dir.string() + " holds files routehost did not write";
            return false;
        }
        fs::remove_all(dir, ec);
        if (ec) {
            *why = "cannot empty output folder " + dir.string();
            return false;
        }
    }
    fs::create_directories(dir, ec);
    std::ofstream marker(dir / kRunMarker);
    if (ec || !marker) {
        *why = "cannot make output folder " + dir.string();
        return false;
    }
    return true;
}

// Reads at most one byte past the reader's limit, so the reader can say the
// script is too long without the host reading a huge file.
bool readScript(const std::string& path, std::string* text, std::string* why) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        *why = "cannot read script " + path + ": not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *why = "cannot read script " + path;
        return false;
    }
    text->resize(hostScript_c::maxScriptBytes + 1);
    in.read(text->data(), static_cast<std::streamsize>(text->size()));
    if (in.bad()) {
        *why = "cannot read script " + path;
        return false;
    }
    text->resize(static_cast<size_t>(in.gcount()));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string script;
    hostOptions_s options;
    bool checkUndo = false, check = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--root" || a == "--out") {
            if (i + 1 >= argc || std::string(argv[i + 1]).empty()) return usage(a + " needs a folder");
            (a == "--root" ? options.root : options.outDir) = argv[++i];
        } else if (a == "--echo") {
            options.echoLog = true;
        } else if (a == "--check-undo") {
            checkUndo = true;
        } else if (a == "--check") {
            check = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return usage("unknown option " + a);
        } else if (script.empty()) {
            script = a;
        } else {
            return usage("more than one script given");
        }
    }
    if (script.empty()) return usage("no script given");

    std::error_code ec;
    if (!fs::is_directory(options.root, ec)) return usage("root folder not found: " + options.root);
    if (!options.outDir.empty()) {
        fs::create_directories(options.outDir, ec);
        if (!fs::is_directory(options.outDir, ec)) return usage("cannot make output folder " + options.outDir);
        options.outDir = fs::absolute(options.outDir, ec).string();
    }
    options.root = fs::absolute(options.root, ec).string();

    std::string text, error;
    if (!readScript(script, &text, &error)) {
        std::cerr << "routehost: " << error << "\n";
        return kExitUsage;
    }
    // Without --out what the run writes goes to a scratch folder that goes
    // with the run: the root is never written.
    fs::path scratch;
    if (!options.outDir.empty()) {
        fs::path run = fs::path(options.outDir) / fs::path(script).stem();
        if (!prepareRunFolder(run, &error)) return usage(error);
        options.outDir = run.string();
        // A second run writes the same files: the GUIDs they carry too.
        seedGuids(20000000);
    } else {
        std::string tmpl = (fs::temp_directory_path(ec) / "routehost-XXXXXX").string();
        if (ec || !mkdtemp(tmpl.data())) return usage("cannot make a scratch folder for the run");
        scratch = tmpl;
        options.outDir = scratch.string();
    }
    // The whole script is checked before the host starts.
    hostScript_c player;
    if (!player.read(text, &error)) {
        std::cerr << "routehost: " << error << "\n";
        return kExitFailedStep;
    }

    player.setCheckUndo(checkUndo);
    player.setCheck(check);
    // The run's inputs as they are before it: a checked run leaves them so.
    hostModelCheck_c::fileTree_t inputs;
    if (check) inputs = hostModelCheck_c::filesOutside(options.root, options.outDir);
    qmlHost_c::get().start(options);
    bool ok = player.play(&error) != 0;
    qmlHost_c::get().shutdown();
    if (ok && check)
        if (const std::string outside =
                hostModelCheck_c::changedOutside(inputs, hostModelCheck_c::filesOutside(options.root, options.outDir));
            !outside.empty()) {
            ok = false;
            error = hostScript_c::lineError(player.steps().empty() ? 1 : player.steps().back().line,
                                            "invariant: " + outside);
        }
    if (ok && check)
        if (const std::string empty = hostModelCheck_c::emptyDocument(); !empty.empty()) {
            ok = false;
            error = hostScript_c::lineError(player.steps().empty() ? 1 : player.steps().back().line,
                                            "invariant: document " + empty + " is 0 bytes at the end of the run");
        }
    if (!scratch.empty()) fs::remove_all(scratch, ec);

    for (const std::string& line : hostLog_c::get().lines()) std::cout << line << "\n";
    std::cout.flush();
    if (!ok) {
        std::cerr << "routehost: " << error << "\n";
        return kExitFailedStep;
    }
    return 0;
}
