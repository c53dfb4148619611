// Documents from outside: what cannot be used does not open, and the host
// says why in its log and in message 90001.
#include "support/hostFixture.h"
#include "app/CAmApp.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "ui/uiModelDoc.h"
#include <string>
#include <vector>

namespace {
struct badDocument_s {
    const char* what;
    std::wstring path;
    std::string bytes;
    std::string reason;
    std::vector<std::pair<std::wstring, std::string>> otherFiles = {};
};

std::string assemblyOf(const std::string& file, int count, const std::string& extra = "") {
    std::string s = R"({"type":"assembly")" + extra + R"(,"components":[)";
    for (int i = 0; i < count; ++i)
        s += (i ? "," : "") + std::string(R"({"name":"C-)") + std::to_string(i + 1) + R"(","file":")" + file + "\"}";
    return s + "]}";
}
}  // namespace

TEST_F(hostFixture, BadDocumentsDoNotOpenAndTheHostSaysWhy) {
    const std::vector<badDocument_s> cases = {
        {"empty file", L"C:\\bad\\empty.qmlprt", "", "not a JSON document"},
        {"not JSON", L"C:\\bad\\text.qmlprt", "solid part, 3 features\n", "not a JSON document"},
        {"binary", L"C:\\bad\\bin.qmlprt", std::string("\x00\xff{\"type\"", 9), "not a JSON document"},
        {"not an object", L"C:\\bad\\list.qmlprt", R"([{"type":"part"}])", "not a JSON object"},
        {"no type", L"C:\\bad\\notype.qmlprt", R"({"title":"Flange"})", "missing \"type\""},
        {"type not a string", L"C:\\bad\\numtype.qmlprt", R"({"type":1})", "missing \"type\""},
        {"unknown type", L"C:\\bad\\sketch.qmlprt", R"({"type":"sketch"})", "unknown type \"sketch\""},
        {"type against extension", L"C:\\bad\\asm.qmlprt", R"({"type":"assembly"})",
         "type \"assembly\" does not match the file extension"},
        {"title not a string", L"C:\\bad\\title.qmlprt", R"({"type":"part","title":5})",
         "\"title\" must be a short string"},
        {"flag not a bool", L"C:\\bad\\ready.qmlprt", R"({"type":"part","ready":"yes"})",
         "\"ready\" must be true or false"},
        {"components not a list", L"C:\\bad\\comps.qmlasm", R"({"type":"assembly","components":{"a":1}})",
         "\"components\" must be a list"},
        {"components in a part", L"C:\\bad\\comps.qmlprt", R"({"type":"part","components":[]})",
         "only an assembly has components"},
        {"unknown route type", L"C:\\bad\\route7.qmlasm", R"({"type":"assembly","routeAssembly":true,"routeType":7})",
         "unknown route type 7"},
        {"route type past int", L"C:\\bad\\routebig.qmlasm",
         R"({"type":"assembly","routeAssembly":true,"routeType":4294967297})", "unknown route type 4294967297"},
        {"route type not an integer", L"C:\\bad\\routetxt.qmlasm",
         R"({"type":"assembly","routeAssembly":true,"routeType":1.5})", "\"routeType\" must be an integer"},
        {"too many components", L"C:\\bad\\many.qmlasm", assemblyOf("p.qmlprt", 5001), "too many components"},
        {"component without file", L"C:\\bad\\nofile.qmlasm", R"({"type":"assembly","components":[{"name":"P-1"}]})",
         "component without \"file\""},
        {"component not an object", L"C:\\bad\\compnum.qmlasm", R"({"type":"assembly","components":[3]})",
         "a component must be an object"},
        {"storage not a string", L"C:\\bad\\store.qmldrw", R"({"type":"drawing","storages":{"Sheet1":42}})",
         "storage \"Sheet1\" must be a string"},
        {"storages not an object", L"C:\\bad\\stores.qmldrw", R"({"type":"drawing","storages":["a"]})",
         "\"storages\" must be an object"},
        {"assembly holds itself", L"C:\\bad\\self.qmlasm", assemblyOf("SELF.qmlasm", 1),
         "component \"C-1\" refers to an assembly that contains it"},
        {"assemblies hold each other", L"C:\\bad\\loopa.qmlasm", assemblyOf("loopb.qmlasm", 1),
         "component \"C-1\" refers to an assembly that contains it",
         {{L"C:\\bad\\loopb.qmlasm", assemblyOf("LoopA.qmlasm", 1)}}},
        // Few files, each holding many of the next: the reads would multiply.
        {"nested components multiply", L"C:\\bad\\wide.qmlasm", assemblyOf("wide2.qmlasm", 300),
         "too many components",
         {{L"C:\\bad\\wide2.qmlasm", assemblyOf("wide3.qmlasm", 300)},
          {L"C:\\bad\\wide3.qmlasm", assemblyOf("p.qmlprt", 300)}}},
    };
    writePart(L"C:\\bad\\p.qmlprt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(c.path, c.bytes);
        for (const auto& [p, b] : c.otherFiles) writeFile(p, b);
        log().clear();
        EXPECT_EQ(open(c.path), nullptr);
        std::string path = toUtf8(c.path);
        EXPECT_TRUE(logged("document not opened " + path + ": " + c.reason)) << log().text();
        EXPECT_TRUE(logged("message box 90001 style 0x30 answered 1: The document could not be opened: " + path + ": " +
                           c.reason))
            << log().text();
        EXPECT_TRUE(am_GetApp()->documents().empty());
        EXPECT_EQ(logCount("document opened"), 0);
    }
}

TEST_F(hostFixture, MissingDocumentFileDoesNotOpen) {
    EXPECT_EQ(open(L"C:\\nowhere\\gone.qmlasm"), nullptr);
    EXPECT_TRUE(logged("document not opened C:\\nowhere\\gone.qmlasm: file not found"));
    EXPECT_EQ(logCount("message box 90001 "), 1);
}

TEST_F(hostFixture, AssemblyOpensWithAMissingComponentUnresolved) {
    writePart(L"C:\\Plant\\Parts\\Flange.qmlprt");
    writeRouteAssembly(L"C:\\Plant\\Pipe1.qmlasm", 1);
    writeAssembly(L"C:\\Plant\\top.qmlasm",
                  {{"Flange-1", "parts\\flange.qmlprt"}, {"Gone-1", "C:\\Elsewhere\\gone.qmlprt"}, {"Pipe1-1", "Pipe1.qmlasm"}},
                  R"(,"title":"Plant top")");
    uiModelDoc_c* doc = open(L"c:\\plant\\TOP.qmlasm");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), L"Plant top");
    EXPECT_EQ(logCount("message box"), 0);
    EXPECT_TRUE(logged("component unresolved Gone-1: file not found"));
    const auto& comps = doc->getModel()->getComponents();
    ASSERT_EQ(comps.size(), 3u);
    EXPECT_EQ(comps[0]->isResolved(), 1);
    EXPECT_EQ(comps[0]->getModel(0)->kind(), moModel_c::kindPart);
    EXPECT_EQ(comps[1]->isResolved(), 0);
    EXPECT_EQ(comps[2]->isResolved(), 1);
    EXPECT_EQ(comps[2]->getModel(0)->kind(), moModel_c::kindAssembly);
    // The same part twice in one assembly is no cycle.
    writeAssembly(L"C:\\Plant\\twice.qmlasm", {{"A-1", "Pipe1.qmlasm"}, {"A-2", "Pipe1.qmlasm"}});
    EXPECT_NE(open(L"C:\\Plant\\twice.qmlasm"), nullptr);
}
