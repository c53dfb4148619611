// Document bytes from outside: the reader must refuse what it cannot use
// without crashing, leaking or looping.
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/documentWriter.h"
#include "model/moModel.h"
#include "win/files.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Components name files under a root of their own, beside the document: a
    // part, and an assembly that holds that part and itself. The root sits in
    // the build folder (libFuzzer leaves without running exit handlers, so a
    // temporary folder would stay behind).
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    fs::path root =
        (ec ? fs::temp_directory_path() : exe.parent_path().parent_path()) / "fuzz-root" / "document_reader";
    fs::remove_all(root, ec);
    fs::create_directories(root / "docs", ec);
    if (ec) std::abort();
    winFiles_c::get().setRoot(root.string());
    writeFileBytes(L"C:\\docs\\part.qmlprt", R"({"type":"part"})");
    writeFileBytes(
        L"C:\\docs\\sub.qmlasm",
        R"({"type":"assembly","components":[{"name":"P","file":"part.qmlprt"},{"name":"S","file":"sub.qmlasm"}]})");
    hostLog_c::get().clear();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // The last byte picks the file name's extension, so the type check sees
    // matching and mismatching names alike.
    static const wchar_t* const names[] = {L"C:\\docs\\in.qmlasm", L"C:\\docs\\in.qmlprt", L"C:\\docs\\in.qmldrw",
                                           L"C:\\docs\\in"};
    const wchar_t* path = names[size ? data[size - 1] % 4 : 0];
    docData_s d;
    std::string why;
    if (readDocument(bytes, path, &d, &why)) {
        // What was read saves as a document that reads back as the same.
        std::string saved = documentBytes(d, path);
        delete d.model;
        docData_s again;
        if (!readDocument(saved, path, &again, &why)) std::abort();
        std::string resaved = documentBytes(again, path);
        delete again.model;
        if (resaved != saved) std::abort();
    } else if (why.empty()) {
        std::abort();  // a refusal always says why
    }
    hostLog_c::get().clear();
    return 0;
}
