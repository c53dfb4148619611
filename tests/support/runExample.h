#pragma once
// Runs the host program routehost from outside, as a user would. Header-only:
// the test target that includes it defines QML_ROUTEHOST (the program) and
// QML_SOURCE_DIR (the repository, whose examples/ it runs).
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

struct hostRun_s {
    int exitCode = -1;  // -1: killed or did not end in time
    std::string out, err;
};

inline std::string readWholeFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs routehost with the arguments. Its stdout and stderr go to files beside
// `logs` (logs.stdout, logs.stderr) so a long log cannot fill a pipe; a run
// that outlives the limit is killed.
inline hostRun_s runRoutehost(const std::vector<std::string>& args, const std::filesystem::path& logs,
                              int seconds = 120) {
    const std::filesystem::path outFile = logs.string() + ".stdout", errFile = logs.string() + ".stderr";
    if (logs.has_parent_path()) std::filesystem::create_directories(logs.parent_path());
    std::vector<std::string> all{QML_ROUTEHOST};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int o = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0) _exit(127);
        dup2(o, 1);
        dup2(e, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    hostRun_s r;
    if (pid < 0) return r;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (status != -1 && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.out = readWholeFile(outFile);
    r.err = readWholeFile(errFile);
    return r;
}

// Runs examples/<example>/<script> with the repository as root; what it
// writes goes under `out`, its logs beside it.
inline hostRun_s runExample(const std::string& example, const std::string& script, const std::filesystem::path& out,
                            int seconds = 120) {
    const std::filesystem::path path = std::filesystem::path(QML_SOURCE_DIR) / "examples" / example / script;
    return runRoutehost({path.string(), "--root", QML_SOURCE_DIR, "--out", out.string()}, out.string() + ".log",
                        seconds);
}
