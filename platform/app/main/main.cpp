// routehost: the headless host. Loads the add-in, plays a script of host
// actions, prints the event log and says which step failed.
#include "log/hostLog.h"
#include "app/hostScript.h"
#include "app/qmlHost.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kExitFailedStep = 1;
constexpr int kExitUsage = 2;

const char* const kUsage =
    "usage: routehost SCRIPT [--root DIR] [--out DIR] [--echo]\n"
    "  SCRIPT      host actions, one a line (see examples/README.md)\n"
    "  --root DIR  folder under which Windows paths live (default: .)\n"
    "  --out DIR   where written files go by default\n"
    "  --echo      also write each log line to stderr as it happens\n";

int usage(const std::string& why) {
    std::cerr << "routehost: " << why << "\n" << kUsage;
    return kExitUsage;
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
    // The whole script is checked before the host starts.
    hostScript_c player;
    if (!player.read(text, &error)) {
        std::cerr << "routehost: " << error << "\n";
        return kExitFailedStep;
    }

    qmlHost_c::get().start(options);
    bool ok = player.play(&error) != 0;
    qmlHost_c::get().shutdown();

    for (const std::string& line : hostLog_c::get().lines()) std::cout << line << "\n";
    std::cout.flush();
    if (!ok) {
        std::cerr << "routehost: " << error << "\n";
        return kExitFailedStep;
    }
    return 0;
}
