// Documents from outside: what cannot be used does not open, and the host
// says why in its log and in message 90001.
#include "app/CAmApp.h"
#include "geom/mgXform.h"
#include "model/documentReader.h"
#include "model/documentWriter.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"
#include "support/hostFixture.h"
#include "ui/uiModelDoc.h"

#include <string>
#include <vector>

namespace {
// The path counts as well as the bytes, because its extension is checked against the type in the
// file. The reason is the exact text the host must give. Files in otherFiles are written beside
// the main one, for cases where the fault lies in how several documents refer to each other.
struct badDocument_s {
    const char* what;
    std::wstring path;
    std::string bytes;
    std::string reason;
    std::vector<std::pair<std::wstring, std::string>> otherFiles = {};
};

// Builds components C-1 up to C-count that all refer to one file, so a count of 2 gives C-1 and
// C-2. The file name goes into the JSON as it stands, so it must need no escaping, and extra must
// begin with a comma because it follows the type.
std::string assemblyOf(const std::string& file, int count, const std::string& extra = "") {
    std::string s = R"({"type":"assembly")" + extra + R"(,"components":[)";
    for (int i = 0; i < count; ++i)
        s += (i ? "," : "") + std::string(R"({"name":"C-)") + std::to_string(i + 1) + R"(","file":")" + file + "\"}";
    return s + "]}";
}
}  // namespace

// Each case is opened through the host, and the same reason must appear in the log and in the
// message box. Several numbers sit just past a limit or a type's width: 4294967297 is 2^32 + 1 and
// would turn into route type 1 if cut to 32 bits, 16777216 is 0xffffff + 1, and a treePosition of
// 1 is too far in a model with no components.
TEST_F(hostFixture, BadDocumentsDoNotOpenAndTheHostSaysWhy) {
    // Names are compared without regard to case, so C1 and c1 clash, as do Default and DEFAULT,
    // and SELF.qmlasm is the file self.qmlasm itself. The binary case gives its length of 9
    // because the bytes begin with a zero, where a plain C string would end. In the mirror case
    // the rotation has determinant -1, and in the scaled case one axis has length 2, so neither is
    // a pure rotation.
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
        {"connection point in an assembly", L"C:\\bad\\cpasm.qmlasm", R"({"type":"assembly","connectionPoints":[]})",
         "only a part has connection points and route points"},
        {"connection points not a list", L"C:\\bad\\cps.qmlprt", R"({"type":"part","connectionPoints":{}})",
         "\"connectionPoints\" must be a list"},
        {"connection point without name", L"C:\\bad\\cpname.qmlprt",
         R"({"type":"part","connectionPoints":[{"position":[0,0,0],"direction":[1,0,0]}]})",
         "connection point without \"name\""},
        {"connection point without direction", L"C:\\bad\\cpdir.qmlprt",
         R"({"type":"part","connectionPoints":[{"name":"C1","position":[0,0,0]}]})",
         "connection point \"C1\" needs \"position\" and \"direction\""},
        {"connection point position of two numbers", L"C:\\bad\\cppos.qmlprt",
         R"({"type":"part","connectionPoints":[{"name":"C1","position":[0,0],"direction":[1,0,0]}]})",
         "connection point \"C1\" \"position\" must be a list of three numbers"},
        {"connection point position not numbers", L"C:\\bad\\cppos2.qmlprt",
         R"({"type":"part","connectionPoints":[{"name":"C1","position":[0,"x",0],"direction":[1,0,0]}]})",
         "connection point \"C1\" \"position\" must be a list of three numbers"},
        {"connection point far out", L"C:\\bad\\cpfar.qmlprt",
         R"({"type":"part","connectionPoints":[{"name":"C1","position":[0,0,1e300],"direction":[1,0,0]}]})",
         "connection point \"C1\" \"position\" out of range"},
        {"connection point with zero direction", L"C:\\bad\\cpzero.qmlprt",
         R"({"type":"part","connectionPoints":[{"name":"C1","position":[0,0,0],"direction":[0,0,0]}]})",
         "connection point \"C1\" has a zero direction"},
        {"sketch point flag not a boolean", L"C:\\bad\\cpsketch.qmlprt",
         R"({"type":"part","connectionPoints":[{"name":"C1","position":[0,0,0],"direction":[1,0,0],"onSketchPoint":0}]})",
         "\"onSketchPoint\" must be true or false"},
        {"negative diameter", L"C:\\bad\\cpdia.qmlprt",
         R"({"type":"part","connectionPoints":[{"name":"C1","position":[0,0,0],"direction":[1,0,0],"diameter":-0.1}]})",
         "connection point \"C1\" has a bad diameter"},
        {"diameter not a number", L"C:\\bad\\cpdia2.qmlprt",
         R"({"type":"part","connectionPoints":[{"name":"C1","position":[0,0,0],"direction":[1,0,0],"diameter":"DN50"}]})",
         "connection point \"C1\" \"diameter\" must be a number"},
        {"connection point route type", L"C:\\bad\\cprt.qmlprt",
         R"({"type":"part","connectionPoints":[{"name":"C1","position":[0,0,0],"direction":[1,0,0],"routeType":3}]})",
         "connection point \"C1\" has an unknown route type"},
        {"connection point sub-type", L"C:\\bad\\cpst.qmlprt",
         R"({"type":"part","connectionPoints":[{"name":"C1","position":[0,0,0],"direction":[1,0,0],"subType":31}]})",
         "connection point \"C1\" has an unknown route sub-type"},
        {"connection point named twice", L"C:\\bad\\cptwice.qmlprt",
         R"({"type":"part","connectionPoints":[{"name":"C1","position":[0,0,0],"direction":[1,0,0]},)"
         R"({"name":"c1","position":[1,0,0],"direction":[1,0,0]}]})",
         "connection point \"c1\" named twice"},
        {"route point without position", L"C:\\bad\\rp.qmlprt", R"({"type":"part","routePoints":[{"name":"R1"}]})",
         "route point \"R1\" needs \"position\""},
        {"custom property not a string", L"C:\\bad\\prop.qmlprt",
         R"({"type":"part","customProperties":{"RouteOnDrop":true}})",
         "property \"RouteOnDrop\" must be a short string"},
        {"unknown active configuration", L"C:\\bad\\conf.qmlprt",
         R"({"type":"part","configurations":[{"name":"Default"}],"activeConfiguration":"Big"})",
         "no configuration \"Big\""},
        {"configuration named twice", L"C:\\bad\\conf2.qmlprt",
         R"({"type":"part","configurations":[{"name":"Default"},{"name":"DEFAULT"}]})",
         "configuration \"DEFAULT\" named twice"},
        {"suppressed components not a list", L"C:\\bad\\supp.qmlasm",
         R"({"type":"assembly","configurations":[{"name":"A","suppressedComponents":"P-1"}]})",
         "configuration \"A\" \"suppressedComponents\" must be a list"},
        {"suppressed component without a name", L"C:\\bad\\supp2.qmlasm",
         R"({"type":"assembly","configurations":[{"name":"A","suppressedComponents":["P-1",""]}]})",
         "configuration \"A\" \"suppressedComponents\" must hold component names"},
        {"suppressed mates not a list", L"C:\\bad\\suppm.qmlasm",
         R"({"type":"assembly","configurations":[{"name":"A","suppressedMates":{"M":1}}]})",
         "configuration \"A\" \"suppressedMates\" must be a list"},
        {"suppressed mate without a name", L"C:\\bad\\suppm2.qmlasm",
         R"({"type":"assembly","configurations":[{"name":"A","suppressedMates":["M",3]}]})",
         "configuration \"A\" \"suppressedMates\" must hold mate names"},
        {"component alignment not true or false", L"C:\\bad\\aligned.qmlasm",
         R"({"type":"assembly","components":[{"name":"P-1","file":"p.qmlprt","alignedWithSketch":1}]})",
         "\"alignedWithSketch\" must be true or false"},
        {"route sketch suppression not true or false", L"C:\\bad\\suppressedSketch.qmlasm",
         R"({"type":"assembly","routeAssembly":true,"routeType":2,"routeSketchSuppressed":1})",
         "\"routeSketchSuppressed\" must be true or false"},
        {"route suppression outside a route assembly", L"C:\\bad\\suppressedRoute.qmlasm",
         R"({"type":"assembly","routeSuppressed":true})", "\"routeSuppressed\" without \"routeType\""},
        {"ribbon conductors not a count", L"C:\\bad\\conductors.qmlasm",
         R"({"type":"assembly","routeAssembly":true,"routeType":6,"routeProperty":{"ribbonConductors":0}})",
         "route property \"ribbonConductors\" must be a whole number from 1 to 1000"},
        // The readers share one set of number readers: a whole number past
        // int64 is refused, not wrapped to -1.
        {"route type past the range of int64", L"C:\\bad\\wrapped.qmlasm",
         R"({"type":"assembly","routeAssembly":true,"routeType":6,"routeProperty":{"routeType":18446744073709551615}})",
         "route property \"routeType\" must be a whole number from -1 to 1000"},
        {"a line of the older spline kind", L"C:\\bad\\oldLine.qmlasm",
         R"({"type":"assembly","routeAssembly":true,"routeType":2,"routeSketch":{"points":[{"at":[0,0,0]},)"
         R"({"at":[1,0,0]}],"lines":[{"from":0,"to":1,"flags":256}]}})",
         "route sketch: line \"flags\" out of range"},
        {"a spline marked for a paste", L"C:\\bad\\pasteSpline.qmlasm",
         R"({"type":"assembly","routeAssembly":true,"routeType":2,"routeSketch":{"points":[{"at":[0,0,0]},)"
         R"({"at":[1,0,0]}],"splines":[{"points":[0,1],"flags":64}]}})",
         "route sketch: spline \"flags\" names a flag it cannot have"},
        {"component placed by a mirror", L"C:\\bad\\mirror.qmlasm",
         R"({"type":"assembly","components":[{"name":"P-1","file":"p.qmlprt",)"
         R"("transform":{"rotation":[[1,0,0],[0,1,0],[0,0,-1]]}}]})",
         "component \"P-1\" \"rotation\" is a mirror"},
        {"component scaled", L"C:\\bad\\scaled.qmlasm",
         R"({"type":"assembly","components":[{"name":"P-1","file":"p.qmlprt",)"
         R"("transform":{"rotation":[[2,0,0],[0,1,0],[0,0,1]]}}]})",
         "component \"P-1\" \"rotation\" is not a rotation"},
        {"component translation of two numbers", L"C:\\bad\\shift.qmlasm",
         R"({"type":"assembly","components":[{"name":"P-1","file":"p.qmlprt","transform":{"translation":[1,2]}}]})",
         "component \"P-1\" \"translation\" must be a list of three numbers"},
        {"assembly holds itself", L"C:\\bad\\self.qmlasm", assemblyOf("SELF.qmlasm", 1),
         "component \"C-1\" refers to an assembly that contains it"},
        // The name is read in the folded form it is saved with, so the
        // saved copy cannot open where the read one did.
        {"assembly holds itself by a name ending in a separator", L"C:\\bad\\slash.qmlasm",
         assemblyOf("slash.qmlasm/", 1), "component \"C-1\" refers to an assembly that contains it"},
        {"assemblies hold each other",
         L"C:\\bad\\loopa.qmlasm",
         assemblyOf("loopb.qmlasm", 1),
         "component \"C-1\" refers to an assembly that contains it",
         {{L"C:\\bad\\loopb.qmlasm", assemblyOf("LoopA.qmlasm", 1)}}},
        {"feature folders not a list", L"C:\\bad\\folders.qmlasm", R"({"type":"assembly","featureFolders":{}})",
         "\"featureFolders\" must be a list"},
        {"folder without name", L"C:\\bad\\foldername.qmlasm",
         R"({"type":"assembly","featureFolders":[{"members":[]}]})", "a folder needs a \"name\""},
        {"folder members not names", L"C:\\bad\\foldermembers.qmlasm",
         R"({"type":"assembly","featureFolders":[{"name":"S","members":[1]}]})",
         "a folder's \"members\" must be a list of names"},
        {"spool colour too large", L"C:\\bad\\foldercolour.qmlasm",
         R"({"type":"assembly","featureFolders":[{"name":"S","spool":true,"colour":16777216}]})",
         "a folder's \"colour\" must be a colour from 0 to 0xffffff"},
        {"folder placed past the components", L"C:\\bad\\folderplace.qmlasm",
         R"({"type":"assembly","featureFolders":[{"name":"S","treePosition":1}]})",
         "a folder's \"treePosition\" must be a place among the model's components"},
        {"folder place not a number", L"C:\\bad\\folderplace2.qmlasm",
         R"({"type":"assembly","featureFolders":[{"name":"S","treePosition":-1}]})",
         "a folder's \"treePosition\" must be a place among the model's components"},
        {"spool segment not a pair", L"C:\\bad\\folderseg.qmlasm",
         R"({"type":"assembly","featureFolders":[{"name":"S","spool":true,"segments":[["Route1"]]}]})",
         "a folder segment must be [route name, line index]"},
        {"routing stream without a route", L"C:\\bad\\stream0.qmlasm",
         R"({"type":"assembly","routeAssembly":true,"routingStream":{"fromTo":[]}})",
         "\"routingStream\" without \"routeType\""},
        {"routing stream without from-to list", L"C:\\bad\\stream1.qmlasm",
         R"({"type":"assembly","routeAssembly":true,"routeType":6,"routingStream":{"fromTo":{}}})",
         "routing stream: \"fromTo\" must be a list of from-to entries"},
        {"from-to end not a pair", L"C:\\bad\\stream2.qmlasm",
         R"({"type":"assembly","routeAssembly":true,"routeType":6,)"
         R"("routingStream":{"fromTo":[{"from":["J1","P1"],"to":["J2"]}]}})",
         "routing stream: a from-to entry's \"to\" must be [component, connection point]"},
        {"from-to end not names", L"C:\\bad\\stream3.qmlasm",
         R"({"type":"assembly","routeAssembly":true,"routeType":6,)"
         R"("routingStream":{"fromTo":[{"from":["J1",1],"to":["J2","P1"]}]}})",
         "routing stream: a from-to entry's \"from\" must be [component, connection point]"},
        // Few files, each holding many of the next: the reads would multiply.
        {"nested components multiply",
         L"C:\\bad\\wide.qmlasm",
         assemblyOf("wide2.qmlasm", 300),
         "too many components",
         {{L"C:\\bad\\wide2.qmlasm", assemblyOf("wide3.qmlasm", 300)},
          {L"C:\\bad\\wide3.qmlasm", assemblyOf("p.qmlprt", 300)}}},
    };
    // Several cases refer to this part. It exists, so a missing file cannot be the reason they are
    // refused.
    writePart(L"C:\\bad\\p.qmlprt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(c.path, c.bytes);
        // The other files must be there before the open, since the reader follows component
        // references. In the widest case each of three files lists only 300 components, but
        // followed down they make 300 * 300 * 300, or 27 million, so a limit for each file alone
        // would not stop it.
        for (const auto& [p, b] : c.otherFiles) writeFile(p, b);
        // Cleared after the files are written and just before the open, so the lines and counts
        // checked below belong to this case alone.
        log().clear();
        EXPECT_EQ(open(c.path), nullptr);
        // The path is wide but the log lines are narrow, so it is converted before the expected
        // text is put together.
        std::string path = toUtf8(c.path);
        EXPECT_TRUE(logged("document not opened " + path + ": " + c.reason)) << log().text();
        EXPECT_TRUE(logged("message box 90001 style 0x30 answered 1: The document could not be opened: " + path + ": " +
                           c.reason))
            << log().text();
        // A refused document must leave nothing behind in the application's list, including any
        // nested document that was read before the fault was found.
        EXPECT_TRUE(am_GetApp()->documents().empty());
        EXPECT_EQ(logCount("document opened"), 0);
    }
}

TEST_F(hostFixture, MissingDocumentFileDoesNotOpen) {
    // With no file there are no bytes to judge, yet the path through the log and message 90001 is
    // the same as for a bad document, and the user is told just once.
    EXPECT_EQ(open(L"C:\\nowhere\\gone.qmlasm"), nullptr);
    EXPECT_TRUE(logged("document not opened C:\\nowhere\\gone.qmlasm: file not found"));
    EXPECT_EQ(logCount("message box 90001 "), 1);
}

// A bad document is refused whole, but a component whose file is missing does not stop its
// assembly. The component stays in the list, marked unresolved.
TEST_F(hostFixture, AssemblyOpensWithAMissingComponentUnresolved) {
    writePart(L"C:\\Plant\\Parts\\Flange.qmlprt");
    writeRouteAssembly(L"C:\\Plant\\Pipe1.qmlasm", 1);
    // The first and third names are relative to the assembly's own folder, and the first differs
    // in case from the file that was written. The second is an absolute path to a file that does
    // not exist.
    writeAssembly(
        L"C:\\Plant\\top.qmlasm",
        {{"Flange-1", "parts\\flange.qmlprt"}, {"Gone-1", "C:\\Elsewhere\\gone.qmlprt"}, {"Pipe1-1", "Pipe1.qmlasm"}},
        R"(,"title":"Plant top")");
    // The path is spelled in another case than the one it was written with and must still find the
    // file.
    uiModelDoc_c* doc = open(L"c:\\plant\\TOP.qmlasm");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), L"Plant top");
    // The one missing component is told in one message, and logged.
    EXPECT_EQ(logCount("message box "), 1);
    // Together with the total of one above, this shows that the single message is 90004 and that
    // no 90001 came with it.
    EXPECT_EQ(logCount("message box 90004 style 0x30"), 1);
    EXPECT_TRUE(logged("component unresolved Gone-1: file not found"));
    const auto& comps = doc->getModel()->getComponents();
    // The unresolved component keeps its place between the other two, so the indexes match the
    // order in the file.
    ASSERT_EQ(comps.size(), 3u);
    EXPECT_EQ(comps[0]->isResolved(), 1);
    EXPECT_EQ(comps[0]->getModel(0)->kind(), moModel_c::kindPart);
    EXPECT_EQ(comps[1]->isResolved(), 0);
    EXPECT_EQ(comps[2]->isResolved(), 1);
    EXPECT_EQ(comps[2]->getModel(0)->kind(), moModel_c::kindAssembly);
    // The same part twice in one assembly is no cycle.
    writeAssembly(L"C:\\Plant\\twice.qmlasm", {{"A-1", "Pipe1.qmlasm"}, {"A-2", "Pipe1.qmlasm"}});
    // Only an assembly found inside itself is a cycle. Here Pipe1 is read twice as a sibling, and
    // neither use contains the other.
    EXPECT_NE(open(L"C:\\Plant\\twice.qmlasm"), nullptr);
}

TEST_F(hostFixture, PartsCarryConnectionPointsAndComponentsTheirPlacement) {
    // A flange with its connection point on +X, a route point behind it, and
    // two configurations; placed turned a quarter about Z and shifted.
    writeFile(L"C:\\Plant\\flange.qmlprt", R"({"type":"part",
        "connectionPoints":[{"name":"CPoint1","position":[0.05,0,0],"direction":[1,0,0],"diameter":0.0603,
                             "routeType":2,"stubLength":0.1},
                            {"name":"CPoint2","position":[0,0,0.02],"direction":[0,0,1],"routeType":6,"subType":30,
                             "suppressed":true}],
        "routePoints":[{"name":"RPoint1","position":[0,0,0]}],
        "customProperties":{"RouteOnDrop":"No","Isogen":"FLWN"},
        "configurations":[{"name":"DN50","customProperties":{"Diameter":"0.0603"}},{"name":"DN80"}],
        "activeConfiguration":"dn80"})");
    // This assembly gives the flange no transform, which must read as the identity.
    writeAssembly(L"C:\\Plant\\top.qmlasm", {{"Flange-1", "flange.qmlprt"}});
    // The rows of the rotation are the images of the axes: the first row sends x to y, the second
    // sends y to -x, and z stays where it is.
    writeFile(L"C:\\Plant\\placed.qmlasm",
              R"({"type":"assembly","components":[{"name":"Flange-1","file":"flange.qmlprt",
        "transform":{"rotation":[[0,1,0],[-1,0,0],[0,0,1]],"translation":[1,2,3]}}]})");

    uiModelDoc_c* plain = open(L"C:\\Plant\\top.qmlasm");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->getModel()->getComponents()[0]->getTransform().isIdentity());

    uiModelDoc_c* doc = open(L"C:\\Plant\\placed.qmlasm");
    ASSERT_NE(doc, nullptr);
    moComponent_c* comp = doc->getModel()->getComponents()[0];
    moModel_c* part = comp->getModel(0);
    ASSERT_NE(part, nullptr);
    // The suppressed CPoint2 is counted too; suppression is a flag on the point and does not take
    // it out of the list.
    ASSERT_EQ(part->getConnectionPoints().size(), 2u);
    const moConnectionPoint_c* cp = part->getConnectionPoints()[0];
    EXPECT_EQ(cp->getName(), L"CPoint1");
    EXPECT_EQ(cp->getDiameter(), 0.0603);
    // Route type 2 in the file is piping.
    EXPECT_EQ(cp->getRouteType(), moRoutePiping);
    EXPECT_EQ(cp->getStubLength(), 0.1);
    EXPECT_EQ(cp->isSuppressed(), 0);
    // The point knows the component it was reached through, which is what lets it work out its
    // place in the assembly.
    EXPECT_EQ(cp->getComponent(), comp);
    // Model coordinates, then the component's placement: (0.05,0,0) turned to
    // (0,0.05,0) and shifted by (1,2,3); the direction only turns.
    EXPECT_EQ(cp->getPoint().x(), 0.05);
    mgPoint_c at = cp->getPointInAssembly();
    EXPECT_NEAR(at.x(), 1.0, 1e-15);
    EXPECT_NEAR(at.y(), 2.05, 1e-15);
    EXPECT_NEAR(at.z(), 3.0, 1e-15);
    // A direction takes the rotation without the translation, so (1,0,0) becomes (0,1,0). With the
    // shift added, y would come out as 3.
    EXPECT_NEAR(cp->getDirectionInAssembly().y(), 1.0, 1e-15);
    // The lookup ignores case, so cpoint2 finds CPoint2.
    const moConnectionPoint_c* cp2 = part->findConnectionPoint(L"cpoint2");
    ASSERT_NE(cp2, nullptr);
    EXPECT_EQ(cp2->getRouteSubType(), moRouteSubTypeRibbon);
    EXPECT_EQ(cp2->isSuppressed(), 1);
    // The file gives this point no diameter, and the value is then 0.0 rather than an error.
    EXPECT_EQ(cp2->getDiameter(), 0.0);
    ASSERT_EQ(part->getRoutePoints().size(), 1u);
    // The route point lies at the part's origin, so it lands exactly on the translation (1,2,3).
    EXPECT_NEAR(part->getRoutePoints()[0]->getPointInAssembly().x(), 1.0, 1e-15);

    CString value;
    // Property names are matched without regard to case, while the value comes back as it was
    // written.
    EXPECT_EQ(part->getCustomProperty(L"routeondrop", &value), 1);
    EXPECT_EQ(value, L"No");
    // The return value tells a property that is missing from one that is there.
    EXPECT_EQ(part->getCustomProperty(L"Missing", &value), 0);
    // The file activates dn80, but the current name is given in the spelling of the configuration
    // list.
    EXPECT_EQ(part->getCurrentConfiguration(), L"DN80");
    std::vector<CString> names;
    EXPECT_EQ(part->configurationMgr()->getConfigurationsList(3, 1, &names), 2);
    EXPECT_EQ(names[0], L"DN50");
    // DN50 is not the active configuration, so its property must be read from the configuration
    // named in the call and not from the current one.
    EXPECT_EQ(part->configurationMgr()->getConfigProperty(L"DN50", L"diameter", &value), 1);
    EXPECT_EQ(value, L"0.0603");

    // The model as its own component: identity placement, model not owned.
    moComponent_c* self = part->getSelfComponent();
    // A part also has a component that stands for itself, with the same model and no placement.
    EXPECT_EQ(self->getModel(0), part);
    EXPECT_TRUE(self->getTransform().isIdentity());
    // Asking for that component must not change whose component the connection point reports, or
    // its place in the assembly would be lost.
    EXPECT_EQ(cp->getComponent(), comp);
}

TEST_F(hostFixture, NestedPlacementsCompose) {
    // The valve is placed in the skid by a shift alone and the skid in the plant by a turn and a
    // shift, so the order in which the two are applied shows in the result.
    writeFile(L"C:\\Plant\\valve.qmlprt", R"({"type":"part",
        "connectionPoints":[{"name":"C1","position":[1,0,0],"direction":[1,0,0]}]})");
    writeFile(L"C:\\Plant\\skid.qmlasm", R"({"type":"assembly","components":[{"name":"Valve-1","file":"valve.qmlprt",
        "transform":{"translation":[0,0,1]}}]})");
    writeFile(L"C:\\Plant\\plant.qmlasm", R"({"type":"assembly","components":[{"name":"Skid-1","file":"skid.qmlasm",
        "transform":{"rotation":[[0,0,1],[0,1,0],[-1,0,0]],"translation":[10,0,0]}}]})");
    uiModelDoc_c* doc = open(L"C:\\Plant\\plant.qmlasm");
    ASSERT_NE(doc, nullptr);
    // Each step down takes the first component and its model: plant to skid, then skid to valve.
    moModel_c* skid = doc->getModel()->getComponents()[0]->getModel(0);
    const moConnectionPoint_c* cp = skid->getComponents()[0]->getModel(0)->getConnectionPoints()[0];
    // Valve (1,0,0) -> skid (1,0,1) -> plant: x->z, z->-x, then +10 x.
    mgPoint_c inSkid = cp->getPointInAssembly(), inPlant = cp->getPointInTop();
    // The place in the direct parent uses only the valve's own shift of 1 along z.
    EXPECT_NEAR(inSkid.z(), 1.0, 1e-15);
    // The inner placement must be applied first. Taken the other way round, the point would end at
    // (10,0,2) instead of (9,0,1).
    EXPECT_NEAR(inPlant.x(), 9.0, 1e-15);
    EXPECT_NEAR(inPlant.y(), 0.0, 1e-15);
    EXPECT_NEAR(inPlant.z(), 1.0, 1e-15);
    // The valve's shift leaves the direction (1,0,0) alone, and the skid's turn then sends x to z.
    EXPECT_NEAR(cp->getDirectionInTop().z(), 1.0, 1e-15);
}

// A direction that is not of unit length in the file is made so on read; the
// saved document then reads back to the very same bytes, whatever the
// direction's last bits, so a plant saved twice does not change.
TEST_F(hostFixture, AConnectionPointsDirectionIsSavedTheSameAfterEachReopen) {
    // The first is already of unit length. Others, such as [1, 2, 3] with length sqrt(14), have no
    // exact unit form in binary, so dividing by the length again could move the last bit. The last
    // one has length 5e-5, small but not zero, and stands for the direction (0.6, -0.8, 0).
    const char* const directions[] = {"[0, 0, -1]",        "[0.3, 0.7, 0.1]",
                                      "[1, 2, 3]",         "[0.123456789, 0.987654321, 0.5555]",
                                      "[-0.2, 0.9, 1e-7]", "[3e-5, -4e-5, 0]"};
    // The test writes no file here. The path goes along with the bytes, and its extension has to
    // fit a part.
    const std::wstring path = L"C:\\docs\\dir.qmlprt";
    for (const char* d : directions) {
        SCOPED_TRACE(d);
        const std::string bytes =
            std::string(R"({"type":"part","connectionPoints":[{"name":"C1","position":[0,0,0],)") + R"("direction":)" +
            d + R"(,"diameter":0.0603}]})";
        std::string why;
        docData_s first;
        ASSERT_TRUE(readDocument(bytes, path, &first, &why)) << why;
        // The saved text is what the second round is measured against, not the input, whose
        // direction may not be of unit length and whose layout need not be the writer's.
        const std::string saved = documentBytes(first, path);
        // The test owns the model that the read hands out, so it is deleted once its bytes have
        // been made.
        delete first.model;
        docData_s again;
        ASSERT_TRUE(readDocument(saved, path, &again, &why)) << why;
        const std::string resaved = documentBytes(again, path);
        delete again.model;
        // Compared byte for byte, so a change in the last digit of one number is enough to fail.
        EXPECT_EQ(resaved, saved);
    }
}
