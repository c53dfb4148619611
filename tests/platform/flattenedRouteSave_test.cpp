// A flattened harness is kept with its route sub-assembly: its flat sketch,
// the segments laid out in it, the tube and covering bodies and the length
// notes are read back whole, and a second save writes the same bytes; a
// file with bad flattened data is refused with the reason.
#include "app/CAmApp.h"
#include "app/hostDocSteps.h"
#include "model/documentReader.h"
#include "model/moAnnotationViewFeat.h"
#include "model/moComponent.h"
#include "model/moDetailCabinet.h"
#include "model/moFace.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/flatRouteMap.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "support/hostFixture.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSelFace.h"
#include "ui/uoSelSketchSegment.h"
#include "win/files.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

// A route of two lines (200 and 300 mm) and a clip, laid out flat as two
// lines; segment 2 carries a plain sleeve and a braid cut to 250 mm, on
// its route property and as flat bodies.
const char kRoute[] = R"({"type":"assembly","routeAssembly":true,"routeType":6,"routeSubType":0,
    "routeValues":{"stubLength":0.02,"bendRadius":0.01,"pipeDiameter":0.008},
    "components":[{"name":"Clip-1","file":"clip.qmlprt"}],
    "routeSketch":{"points":[{"at":[0,0,0],"type":1,"flags":4},{"at":[0.2,0,0],"type":1,"flags":4},
        {"at":[0.2,0.3,0],"type":1,"flags":4}],
      "lines":[{"from":0,"to":1,"flags":4},{"from":1,"to":2,"flags":4}]},
    "routeSegments":[[0,1],[1,2]],
    "segmentCoverings":[{"entity":[1,1],"coverings":[{"name":"Sleeve","count":1}],
      "fixedLengthCoverings":[{"name":"Braid","length":0.25}]}],
    "flattenedRoute":{"configuration":"Flat Route1 - Default","fullUpdateRequest":0,
      "sketch":{"points":[{"at":[0,0,0],"type":1,"flags":4},{"at":[0.2,0,0],"type":1,"flags":4},
          {"at":[0.5,0,0],"type":1,"flags":4}],
        "lines":[{"from":0,"to":1,"flags":4},{"from":1,"to":2,"flags":4}]},
      "segments":[[1,0,1,[[1,0]],[]],[2,1,2,[[1,1]],["Clip-1"]]],
      "tubePart":{"name":"FlatTubes","file":"FlatTubes.qmlprt"},
      "bodies":[{"segment":1,"entities":[[1,0]]},{"segment":2,"entities":[[1,1]]},
        {"segment":2,"entities":[[1,1]],"covering":{"name":"Sleeve","count":1}},
        {"segment":2,"entities":[[1,1]],"covering":{"name":"Braid","length":0.25},"fixedLength":true}],
      "notes":[{"segment":1,"text":"200","tag":"Route Segment-1:0.2@0","location":[0.1,0,0.0001],
          "entity":[1,0],"shown":true},
        {"segment":2,"text":"300","tag":"Route Segment-2:0.3@0","location":[0.35,0,0.0001],
          "entity":[1,1],"shown":true}]REST}})";

// Puts flatRest where the word REST stands, just inside the closing brace of the flattenedRoute
// object. The text becomes that object's last members, so it has to begin with a comma; the
// default empty text leaves the object as it is.
std::string routeText(const std::string& flatRest = "") {
    std::string r = kRoute;
    r.replace(r.find("REST"), 4, flatRest);
    return r;
}

// Every test works on a plant, top.qmlasm, that holds one route assembly, Route1.qmlasm. A test
// opens it through openRoute, saves through top, and reads the route's file back with routeFile to
// compare bytes.
class flattenedRouteSave : public hostFixture {
protected:
    // top.qmlasm names Route1.qmlasm, which is not written here. openRoute writes it, so a test
    // has to go through openRoute before it can expect the route to load.
    void SetUp() override {
        hostFixture::SetUp();
        writeFile(L"C:\\board\\clip.qmlprt", R"({"type":"part"})");
        writeFile(L"C:\\board\\top.qmlasm",
                  R"({"type":"assembly","components":[{"name":"Route1","file":"Route1.qmlasm"}]})");
    }
    // Writes the route's file before opening the assembly that refers to it. If the document or
    // the component is not found, null is passed along instead of being dereferenced, and the
    // tests assert on the result.
    moFabricatedRoute_c* openRoute(const std::string& routeBytes) {
        writeFile(L"C:\\board\\Route1.qmlasm", routeBytes);
        top = static_cast<uiAssemblyDoc_c*>(open(L"C:\\board\\top.qmlasm"));
        moComponent_c* c = top ? top->findComponentByName(CString(L"Route1")) : nullptr;
        moModel_c* m = c ? c->getModel(0) : nullptr;
        return routeOfModel(m);
    }
    // Reads the file afresh from the host folder behind the C: paths, so it shows what the last
    // save put on disk and not what is held in memory.
    std::string routeFile() const {
        std::ifstream in(root() + "/board/Route1.qmlasm");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A cable part the route made this session, in the session's folder,
    // as a component of the route assembly and one of its made files.
    moComponent_c* addCablePartMadeThisSession(moFabricatedRoute_c* route) {
        // Needs openRoute to have succeeded: top and its Route1 component are used here without a
        // check.
        moModel_c* routeAsm = top->findComponentByName(CString(L"Route1"))->getModel(0);
        const std::wstring made = winFiles_c::get().tempFolder() + L"virtual components\\Cable^Route1.qmlprt";
        writeFile(made, R"({"type":"part"})");
        auto* cable = new moComponent_c(CString(L"Cable^Route1-1"), CString(made));
        // The component gets a model of its own in memory beside the file just written. A test can
        // therefore change the model and see whether saving keeps the change or merely copies the
        // file.
        cable->setModel(new moModel_c(moModel_c::kindPart));
        routeAsm->addComponent(cable);
        route->setGeneratedPartFiles({made});
        return cable;
    }
    // Set by openRoute. After closeDocument it points at a closed document, so a test assigns it
    // again from openDocument before using it.
    uiAssemblyDoc_c* top = nullptr;
};

// The coverings of the route segment of route line 1 (plain, then fixed).
std::string coveringsOfLine1(moFabricatedRoute_c* route) {
    sgLineHandle line(route->getRouteSketch(), 1);
    const moBaseRouteProperty_c* p = route->getPropertySketchMap()->getProperty(&line);
    if (!p) return "no property";
    std::ostringstream out;
    // The flag is printed even for plain coverings, so one filed in the wrong list would show. The
    // sample route gives "Sleeve 0;Braid 1 0.25;", where the last number is the cut length in
    // metres.
    for (const moCoveringData_s& c : p->getCoverings()) out << toUtf8(c.name.str()) << " " << c.fixedLength << ";";
    for (const moCoveringData_s& c : p->getFixedLengthCoverings())
        out << toUtf8(c.name.str()) << " " << c.fixedLength << " " << c.length << ";";
    return out.str();
}

// What a user sees of the flattened route: segments and their flat
// entities and clips, bodies by segment, name and length, notes.
std::string describe(const moFlattenedRoute_c& flat) {
    // Turning the route into text lets a test compare a whole flattened route with one equality,
    // and keep the result after the document and its objects are gone.
    std::ostringstream out;
    out << "configuration " << toUtf8(flat.getConfigurationName().str()) << "\n";
    for (unsigned id : flat.getRouteSegmentIds()) {
        out << "segment " << id;
        for (const auto& [type, index] : flat.getSketchEntitiesForRouteSegment(id)) out << " " << type << ":" << index;
        for (moComponent_c* c : flat.getFlatRouteMap()->getConnectedComponentsList(id))
            out << " " << toUtf8(c->name().str());
        out << "\n";
    }
    // Two lengths are printed per body: its own length along the flat segment, then the covering's
    // cut length. The braid reads "Braid-2 0.3 1 0.25": laid on a 0.3 m segment, fixed, cut to
    // 0.25 m. Tubes end in "0 0".
    for (const moFabRouteTubeRef_c* t : flat.getSmartTubeRefs())
        out << (t->isCovering() ? "covering " : "tube ") << t->getRouteSegmentId() << " "
            << toUtf8(t->getTubeName().str()) << " " << t->getLength() << " " << t->getCoveringData().fixedLength << " "
            << t->getCoveringData().length << "\n";
    for (const auto& n : flat.getNotes()) {
        // A note counts as shown only if the map from segment to display object holds this note's
        // own id. Finding some entry for the segment is not enough, since it could belong to
        // another note.
        auto shown = flat.getRouteSegmentIdToDisplayObjIdMap().find(n.segmentId);
        out << "note " << n.segmentId << " " << toUtf8(n.text.str()) << " " << toUtf8(n.tag.str()) << " "
            << n.location.x() << " " << n.entity.second
            << (shown != flat.getRouteSegmentIdToDisplayObjIdMap().end() && shown->second == n.id ? " shown" : "")
            << "\n";
    }
    return out.str();
}

}  // namespace

// The full round trip: read, compare, save, close, open, compare, save again. The description
// catches data lost on reading, and the byte comparison at the end catches anything the
// description leaves out.
TEST_F(flattenedRouteSave, TheFlattenedHarnessIsReadSavedAndReadAgainTheSame) {
    moFabricatedRoute_c* route = openRoute(routeText());
    ASSERT_NE(route, nullptr);
    moFlattenedRoute_c* flat = route->getFlattenedRoute();
    ASSERT_NE(flat, nullptr);
    // Worked out by hand from kRoute. The flat points lie at x = 0, 0.2 and 0.5, so segment 1 is
    // 0.2 m long and segment 2 is 0.5 - 0.2 = 0.3 m. A pair such as 1:0 is an entity's type and
    // index.
    const std::string expected =
        "configuration Flat Route1 - Default\n"
        "segment 1 1:0\n"
        "segment 2 1:1 Clip-1\n"
        "tube 1 Tube1 0.2 0 0\n"
        "tube 2 Tube2 0.3 0 0\n"
        "covering 2 Sleeve-2 0.3 0 0\n"
        "covering 2 Braid-2 0.3 1 0.25\n"
        "note 1 200 Route Segment-1:0.2@0 0.1 0 shown\n"
        "note 2 300 Route Segment-2:0.3@0 0.35 1 shown\n";
    EXPECT_EQ(describe(*flat), expected);
    // These come from segmentCoverings on the route's own line, not from the flat bodies. The file
    // states both, and both have to survive.
    EXPECT_EQ(coveringsOfLine1(route), "Sleeve 0;Braid 1 0.25;");
    // The bodies are the tube part's, as the update files them.
    ASSERT_NE(flat->getTubeComponent(), nullptr);
    EXPECT_EQ(toUtf8(flat->getTubeComponent()->name().str()), "FlatTubes");
    // The segment was given as [2,1,2,...]: id 2, from flat point 1 to flat point 2.
    EXPECT_EQ(flat->getFlatRouteMap()->getRouteSeg2DfromRsegID(2)->endPoint, 2);

    ASSERT_EQ(top->save(), 1);
    // The first saved file is the reference for the second save. The handwritten text would not
    // do, because the writer lays out its output in its own way, for instance with a space after
    // each colon.
    const std::string first = routeFile();
    EXPECT_NE(first.find("\"flattenedRoute\""), std::string::npos);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = static_cast<uiAssemblyDoc_c*>(am_GetApp()->openDocument(CString(L"C:\\board\\top.qmlasm")));
    moComponent_c* c = top ? top->findComponentByName(CString(L"Route1")) : nullptr;
    ASSERT_NE(c, nullptr);
    // The cast holds because the file says "routeAssembly":true. route, flat and top belonged to
    // the closed document, so each is looked up again before use.
    route = static_cast<moRouteAssembly_c*>(c->getModel(0))->getRoute();
    ASSERT_NE(route->getFlattenedRoute(), nullptr);
    EXPECT_EQ(describe(*route->getFlattenedRoute()), expected);
    // The segment keeps the coverings its bodies follow.
    EXPECT_EQ(coveringsOfLine1(route), "Sleeve 0;Braid 1 0.25;");
    ASSERT_EQ(top->save(), 1);
    // Equal bytes mean that reading neither dropped, added nor reordered anything the writer puts
    // out.
    EXPECT_EQ(routeFile(), first);
}

TEST_F(flattenedRouteSave, WhatTheOtherConfigurationsShowIsKept) {
    // Starts with a comma because routeText adds it after the last member of the flattened route.
    const std::string shown =
        ",\"shownIn\":[{\"configuration\":\"Default\",\"bodies\":[[\"Tube1\",0.2],[\"Tube2\",0.3]]}]";
    moFabricatedRoute_c* route = openRoute(routeText(shown));
    ASSERT_NE(route, nullptr);
    // Asked for in lower case although the file says Default, so the lookup must not depend on
    // case. The result is a copy, which is why it can still be compared after the document is
    // closed.
    const auto bodies = route->getFlattenedRoute()->getDisplayedBodies(L"default");
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[1].first, CString(L"Tube2"));
    EXPECT_DOUBLE_EQ(bodies[1].second, 0.3);
    ASSERT_EQ(top->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = static_cast<uiAssemblyDoc_c*>(am_GetApp()->openDocument(CString(L"C:\\board\\top.qmlasm")));
    ASSERT_NE(top, nullptr);
    moModel_c* m = top->findComponentByName(CString(L"Route1"))->getModel(0);
    const moFlattenedRoute_c* flat = static_cast<moRouteAssembly_c*>(m)->getRoute()->getFlattenedRoute();
    ASSERT_NE(flat, nullptr);
    // Compared with the copy taken before the save, names and lengths together. The next check
    // makes sure that no further configuration turned up on the way.
    EXPECT_EQ(flat->getDisplayedBodies(L"Default"), bodies);
    EXPECT_EQ(flat->getDisplayConfigurations(), std::vector<CString>{CString(L"Default")});
}

// Saving the plant moves a part made this session out of the temporary folder. The component, the
// route's list of made files and the written text all have to name the new place, otherwise the
// route would point at a file that goes with the session.
TEST_F(flattenedRouteSave, PartsTheHarnessMadeInTheTemporaryFolderAreSavedBesideIt) {
    moFabricatedRoute_c* route = openRoute(routeText());
    ASSERT_NE(route, nullptr);
    moComponent_c* cable = addCablePartMadeThisSession(route);
    // This property exists in the component's model only, not in the file written to the temporary
    // folder. Finding it after reopening proves that the model was saved, rather than the old file
    // copied.
    cable->getModel(0)->setCustomProperty(CString(L"Route kind"), CString(L"Harness"));
    ASSERT_EQ(top->save(), 1);
    EXPECT_EQ(cable->file(), CString(L"C:\\board\\Cable^Route1.qmlprt"));
    EXPECT_EQ(route->generatedPartFiles(), std::vector<std::wstring>{L"C:\\board\\Cable^Route1.qmlprt"});
    EXPECT_NE(routeFile().find("Cable^Route1.qmlprt"), std::string::npos);
    // No path into the session's folder may be left anywhere in the route's file, not just in the
    // component's entry.
    EXPECT_EQ(routeFile().find("Temp"), std::string::npos);
    EXPECT_TRUE(logged("part kept with route Cable^Route1-1 at C:\\board\\Cable^Route1.qmlprt"));
    // Opened again, the route reads its part from beside it, with what the
    // part held when saved.
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = static_cast<uiAssemblyDoc_c*>(am_GetApp()->openDocument(CString(L"C:\\board\\top.qmlasm")));
    ASSERT_NE(top, nullptr);
    moModel_c* reopened = top->findComponentByName(CString(L"Route1"))->getModel(0);
    moComponent_c* again = reopened->findComponentByName(CString(L"Cable^Route1-1"));
    ASSERT_NE(again, nullptr);
    // A component can be listed while its part failed to load, so the model is checked on its own
    // before its property is read.
    ASSERT_NE(again->getModel(0), nullptr);
    CString kind;
    EXPECT_TRUE(again->getModel(0)->getCustomProperty(CString(L"Route kind"), &kind));
    EXPECT_EQ(kind, CString(L"Harness"));
}

// A copy of a plant whose harness was never written writes the route
// assembly too: its parts made in the session's temporary folder are saved
// beside it, so the copy does not name files that go with the session.
TEST_F(flattenedRouteSave, ACopyOfAPlantKeepsTheNeverWrittenHarnesssParts) {
    moFabricatedRoute_c* route = openRoute(routeText());
    ASSERT_NE(route, nullptr);
    moComponent_c* cable = addCablePartMadeThisSession(route);
    // The route assembly as a route made this session: not on disk yet.
    ASSERT_TRUE(DeleteFileW(L"C:\\board\\Route1.qmlasm"));
    std::string why;
    // The step takes only a path, no document, and is expected to write the plant opened above.
    // The path is narrow text here, unlike the wide paths used elsewhere in these tests.
    ASSERT_EQ(hostDocSteps_c::save("C:\\board\\copy.qmlasm", &why), 1) << why;
    EXPECT_EQ(cable->file(), CString(L"C:\\board\\Cable^Route1.qmlprt"));
    EXPECT_GT(fileSizeOf(L"C:\\board\\Cable^Route1.qmlprt"), 0);
    // The route file was deleted above, so having text to read at all means the copy wrote it
    // again under its own name, beside copy.qmlasm. The next line guards against an empty read
    // passing this check.
    EXPECT_EQ(routeFile().find("Temp"), std::string::npos);
    EXPECT_NE(routeFile().find("Cable^Route1.qmlprt"), std::string::npos);
    // The copy opens with its cable part where the route names it.
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = static_cast<uiAssemblyDoc_c*>(am_GetApp()->openDocument(CString(L"C:\\board\\copy.qmlasm")));
    ASSERT_NE(top, nullptr);
    moModel_c* reopened = top->findComponentByName(CString(L"Route1"))->getModel(0);
    ASSERT_NE(reopened, nullptr);
    moComponent_c* again = reopened->findComponentByName(CString(L"Cable^Route1-1"));
    ASSERT_NE(again, nullptr);
    // The path must be the one beside the route, and the model behind it must load as well: a
    // right name with no file there would fail the next line.
    EXPECT_EQ(again->file(), CString(L"C:\\board\\Cable^Route1.qmlprt"));
    EXPECT_NE(again->getModel(0), nullptr);
}

// A part of the same name already beside the route is another document's:
// the made part is saved under a free name and the other keeps its bytes.
TEST_F(flattenedRouteSave, AMadePartDoesNotOverwriteAFileOfTheSameName) {
    const std::string other = R"({"type":"part","title":"another plant's cable"})";
    // Written before the route is saved, so the name is already taken when the made part looks for
    // a place. The title makes its bytes differ from anything the made part could hold.
    writeFile(L"C:\\board\\Cable^Route1.qmlprt", other);
    moFabricatedRoute_c* route = openRoute(routeText());
    ASSERT_NE(route, nullptr);
    moComponent_c* cable = addCablePartMadeThisSession(route);
    ASSERT_EQ(top->save(), 1);
    std::ifstream in(root() + "/board/Cable^Route1.qmlprt");
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), other);
    // The new name adds _2 before the extension. The component, the route's list and the route's
    // file must all agree on it; one left at the old name would pick up the other plant's cable.
    EXPECT_EQ(cable->file(), CString(L"C:\\board\\Cable^Route1_2.qmlprt"));
    EXPECT_GT(fileSizeOf(L"C:\\board\\Cable^Route1_2.qmlprt"), 0);
    EXPECT_EQ(route->generatedPartFiles(), std::vector<std::wstring>{L"C:\\board\\Cable^Route1_2.qmlprt"});
    EXPECT_NE(routeFile().find("Cable^Route1_2.qmlprt"), std::string::npos);
}

// A move made on the form board is stored twice, as the point's new place in the flat sketch and
// as the move itself. Both must come back without being added together.
TEST_F(flattenedRouteSave, AFormBoardMoveIsKeptWithTheDocument) {
    moFabricatedRoute_c* route = openRoute(routeText());
    ASSERT_NE(route, nullptr);
    // The free end of segment 2 dragged 100 mm across the board.
    ASSERT_EQ(route->getFlattenedRoute()->moveFlatPoints({2}, mgVector_c(0, 0.1, 0)), 1);
    ASSERT_EQ(top->save(), 1);
    const std::string first = routeFile();
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = static_cast<uiAssemblyDoc_c*>(am_GetApp()->openDocument(CString(L"C:\\board\\top.qmlasm")));
    ASSERT_NE(top, nullptr);
    moModel_c* m = top->findComponentByName(CString(L"Route1"))->getModel(0);
    const moFlattenedRoute_c* flat = static_cast<moRouteAssembly_c*>(m)->getRoute()->getFlattenedRoute();
    ASSERT_NE(flat, nullptr);
    // If reading applied the stored move to the point already moved, it would stand at y = 0.2 and
    // fail here.
    EXPECT_LT(sgPointHandle(flat->getFlatSketch(), 2).getPoint().distance(mgPoint_c(0.5, 0.1, 0)), 1e-12);
    ASSERT_EQ(flat->getUserPointMoves().size(), 1u);
    // The moves are keyed by point index, so the entry is looked up under 2, the point dragged
    // above.
    EXPECT_NEAR(flat->getUserPointMoves().at(2).y(), 0.1, 1e-12);
    ASSERT_EQ(top->save(), 1);
    EXPECT_EQ(routeFile(), first);
}

// Gives the sample route an annotation view and fills in every optional member of the first note,
// then checks that the note is rebuilt from them, its two attachments included, and saved the same
// twice.
TEST_F(flattenedRouteSave, TheNotesKeepTheirAnnotationView) {
    std::string text = routeText();
    // The 14 characters are the whole searched text, which is repeated at the start of the
    // replacement so that routeType stays in place.
    text.replace(text.find("\"routeType\":6,"), 14,
                 "\"routeType\":6,\"annotationViews\":{\"current\":2,\"views\":["
                 "{\"name\":\"*Front\",\"id\":2,\"standard\":1,\"zoom\":0.8}]},");
    // Matches the first note alone, as the second one sits on entity [1,1]. The replacement ends
    // with the key "shown", so the ":true" that follows in the text still belongs to it.
    text.replace(text.find("\"entity\":[1,0],\"shown\""), 22,
                 "\"entity\":[1,0],\"view\":2,\"offset\":0.003125,\"position\":[0.1,0.2,0],"
                 "\"angle\":6.2831853071796,\"settings\":[1,0,-1,0,1,10,1,0],\"attachment\":1,"
                 "\"alsoOnEntity\":true,\"shown\"");
    moFabricatedRoute_c* route = openRoute(text);
    ASSERT_NE(route, nullptr);
    moModel_c* m = top->findComponentByName(CString(L"Route1"))->getModel(0);
    ASSERT_NE(m->getViewWithThisId(2), nullptr);
    EXPECT_EQ(m->getViewWithThisId(2)->getName(), CString(L"*Front"));
    EXPECT_EQ(m->getCurrentViewId(), 2);
    // There is one view but the counter is 2: it follows the highest id in use, not the number of
    // views.
    EXPECT_EQ(m->getViewCounter(), 2);
    ASSERT_EQ(m->getDetailCabinet()->getAnnotationViewFeatures().size(), 1u);
    EXPECT_EQ(m->getDetailCabinet()->getAnnotationViewFeatures()[0]->getViewId(), 2);
    ASSERT_FALSE(route->getFlattenedRoute()->getNotes().empty());
    EXPECT_EQ(route->getFlattenedRoute()->getNotes().front().viewId, 2);
    EXPECT_DOUBLE_EQ(route->getFlattenedRoute()->getNotes().front().offset, 0.003125);
    // The note as it was made: where its box stands, its turn, its settings
    // and what it hangs on.
    const moFlattenedRoute_c::note_s& made = route->getFlattenedRoute()->getNotes().front();
    EXPECT_TRUE(made.position == mgPoint_c(0.1, 0.2, 0));
    EXPECT_DOUBLE_EQ(made.angle, 6.2831853071796);
    // The eight settings are spread over four named fields and a small array. The list here puts
    // them back into the file's order, so a pair swapped on reading would show.
    EXPECT_EQ(std::vector<int>({made.justification, made.changeBoxStyle, made.layer, made.displaySwitch,
                                made.settings[0], made.settings[1], made.settings[2], made.settings[3]}),
              (std::vector<int>{1, 0, -1, 0, 1, 10, 1, 0}));
    EXPECT_EQ(made.attachment, 1);
    // Hung again on the side of the body along its entity, its leader where
    // it was.
    ASSERT_NE(made.attachedTo, nullptr);
    ASSERT_TRUE(made.attachedTo->IsKindOf(RUNTIME_CLASS(uoSelFace_c)));
    // The cast relies on the class check just above it.
    const moFace_c* face = static_cast<const uoSelFace_c*>(made.attachedTo.get())->getFace();
    EXPECT_TRUE(face->isCylindrical());
    // Compares addresses, so the note has to hang on the tube body's own face and not on an equal
    // copy. Entity {1,0} is the tube of segment 1, and its face 1 is the cylindrical side.
    EXPECT_EQ(face, route->getFlattenedRoute()->getTubeBodyFaces(route->getFlattenedRoute()->getTube({1, 0}))[1].get());
    // The leader ends at the note's location, (0.1, 0, 0.0001), and not at position, (0.1, 0.2,
    // 0), where the box stands.
    EXPECT_TRUE(made.attachedAt == made.location);
    // And on its 2D segment too.
    ASSERT_NE(made.alsoAttachedTo, nullptr);
    ASSERT_TRUE(made.alsoAttachedTo->IsKindOf(RUNTIME_CLASS(uoSelSketchSegment_c)));
    // The file names the entity as [1,0], type before index; the handle takes the index first,
    // hence 0, 1.
    EXPECT_TRUE(*made.alsoAttachedTo->getSketchEntity() ==
                sgEntHandle(route->getFlattenedRoute()->getFlatSketch(), 0, 1));
    ASSERT_EQ(top->save(), 1);
    const std::string first = routeFile();
    EXPECT_NE(first.find("\"annotationViews\""), std::string::npos);
    EXPECT_NE(first.find("\"alsoOnEntity\": true"), std::string::npos);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = static_cast<uiAssemblyDoc_c*>(am_GetApp()->openDocument(CString(L"C:\\board\\top.qmlasm")));
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->save(), 1);
    EXPECT_EQ(routeFile(), first);
}

// Each case spoils one thing in an otherwise good route and expects loading to fail with a reason
// that begins with the section at fault and contains the given words.
TEST_F(flattenedRouteSave, BadFlattenedDataIsRefusedWithItsReason) {
    struct case_s {
        const char* what;
        std::string text;
        const char* reason;
        // Most cases concern the flattened route, so its prefix is the default. Those about
        // annotation views or segment coverings give their own as a fourth value.
        const char* prefix = "flattened route: ";
    };
    // Changes the first match only, and from must occur in the text: replace throws when find
    // comes back empty. Rewording kRoute, even its spacing, therefore means going through the
    // cases below as well.
    auto replaced = [](const std::string& from, const std::string& to) {
        std::string r = routeText();
        r.replace(r.find(from), from.size(), to);
        return r;
    };
    // The flattened route without its configuration, and again so beside
    // it.
    auto twoOfNoConfiguration = [] {
        // Once the configuration is erased, from still points at the object's opening brace. The
        // last brace of the text closes the document, so the piece from there up to it is the
        // whole flattened route with its own closing brace. The copy goes in just before the
        // document's end, as a sibling.
        std::string r = routeText();
        const std::string config = "\"configuration\":\"Flat Route1 - Default\",";
        const size_t from = r.find("{" + config);
        r.erase(from + 1, config.size());
        const size_t to = r.rfind('}');
        r.insert(to, ",\"otherFlattenedRoutes\":[" + r.substr(from, to - from) + "]");
        return r;
    };
    const case_s cases[] = {
        {"an entity the flat sketch lacks", replaced("[[1,1]],[\"Clip-1\"]", "[[1,7]],[\"Clip-1\"]"),
         "a segment must be"},
        {"a point the flat sketch lacks", replaced("[2,1,2,", "[2,1,9,"), "a segment must be"},
        {"a segment twice", replaced("[2,1,2,", "[1,1,2,"), "segment 1 twice"},
        {"a clip the route lacks", replaced("[\"Clip-1\"]", "[\"Clip-9\"]"), "names a component the route lacks"},
        {"a body of no laid-out segment", replaced("{\"segment\":1,\"entities\"", "{\"segment\":5,\"entities\""),
         "which is not laid out"},
        {"a covering without a name", replaced("\"covering\":{\"name\":\"Sleeve\",", "\"covering\":{"),
         "a covering needs"},
        {"a negative covering length",
         replaced("\"length\":0.25},\"fixedLength\"", "\"length\":-0.25},\"fixedLength\""), "a covering needs"},
        {"a note off the sketch", replaced("\"entity\":[1,1],\"shown\"", "\"entity\":[1,4],\"shown\""), "a note needs"},
        {"a note at no number", replaced("[0.35,0,0.0001]", "[0.35,\"x\",0.0001]"), "a note needs"},
        {"two notes shown for a segment", replaced("{\"segment\":2,\"text\"", "{\"segment\":1,\"text\""),
         "two notes shown for segment 1"},
        {"a moved segment that is not laid out", routeText(",\"moved\":[4]"), "\"moved\" names a segment"},
        {"shown bodies of no configuration", routeText(",\"shownIn\":[{\"bodies\":[]}]"),
         "a configuration's shown bodies need"},
        {"a shown body without a name",
         routeText(",\"shownIn\":[{\"configuration\":\"Default\",\"bodies\":[[1,0.2]]}]"), "a shown body must be"},
        {"a shown body of negative length",
         routeText(",\"shownIn\":[{\"configuration\":\"Default\",\"bodies\":[[\"Tube1\",-0.2]]}]"),
         "a shown body must be"},
        {"a user move of a point the flat sketch lacks", routeText(",\"userMoves\":[[9,0,0.1,0]]"),
         "a user move must be"},
        {"a user move by no number", routeText(",\"userMoves\":[[2,0,\"x\",0]]"), "a user move must be"},
        {"a point moved twice", routeText(",\"userMoves\":[[2,0,0.1,0],[2,0,0.1,0]]"), "a user move must be"},
        {"an annotation view along no standard view",
         replaced("\"routeType\":6,",
                  "\"routeType\":6,\"annotationViews\":{\"current\":1,\"views\":["
                  "{\"name\":\"*Front\",\"id\":1,\"standard\":7,\"zoom\":0.8}]},"),
         "a view looks along a standard view", "annotation views: "},
        {"two annotation views of one id",
         replaced("\"routeType\":6,",
                  "\"routeType\":6,\"annotationViews\":{\"current\":1,\"views\":["
                  "{\"name\":\"*Front\",\"id\":1,\"standard\":1,\"zoom\":0.8},"
                  "{\"name\":\"*Top\",\"id\":1,\"standard\":5,\"zoom\":0.8}]},"),
         "a view's id must be a new number", "annotation views: "},
        {"a current view that is not there",
         replaced("\"routeType\":6,", "\"routeType\":6,\"annotationViews\":{\"current\":3,\"views\":[]},"),
         "\"current\" names no view", "annotation views: "},
        {"a note in view 0", replaced("\"entity\":[1,1],\"shown\"", "\"entity\":[1,1],\"view\":0,\"shown\""),
         "a note needs"},
        {"a note hung on what there is not",
         replaced("\"entity\":[1,1],\"shown\"", "\"entity\":[1,1],\"attachment\":3,\"shown\""), "a note needs"},
        {"a second attachment that is no switch",
         replaced("\"entity\":[1,1],\"shown\"", "\"entity\":[1,1],\"attachment\":1,\"alsoOnEntity\":1,\"shown\""),
         "a note needs"},
        {"a note with settings missing",
         replaced("\"entity\":[1,1],\"shown\"", "\"entity\":[1,1],\"settings\":[1,0,-1],\"shown\""), "a note needs"},
        {"no sketch", replaced("\"sketch\":", "\"sketsh\":"), "must be an object with"},
        {"two flattened routes of no configuration", twoOfNoConfiguration(),
         "only one flattened route may be without \"configuration\""},
        {"a skip flag that is no switch",
         replaced("{\"name\":\"Sleeve\",\"count\":1}]", "{\"name\":\"Sleeve\",\"skip\":1}]"), "a covering needs",
         "segment coverings: "},
        {"coverings of a line without a property",
         replaced("\"routeSegments\":[[0,1],[1,2]]", "\"routeSegments\":[[0,1]]"), "without a property of its own",
         "segment coverings: "},
        {"a segment covering without a name", replaced("{\"name\":\"Braid\",", "{"), "a covering needs",
         "segment coverings: "},
    };
    for (const case_s& c : cases) {
        // Every case overwrites the same file, so a case cannot be affected by the text of the one
        // before.
        writeFile(L"C:\\board\\Route1.qmlasm", c.text);
        docData_s data;
        std::string why;
        EXPECT_FALSE(loadDocumentFile(winFiles_c::get().absolute(L"C:\\board\\Route1.qmlasm"), &data, &why, 0))
            << c.what;
        // The reason is printed along with the case, since a file refused for the wrong reason
        // also counts as a failure.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the message begins with the prefix.
        EXPECT_EQ(why.rfind(c.prefix, 0), 0u) << c.what << ": " << why;
    }
}

// A flattened route of another flat configuration is kept beside the
// current one, read back as it was, and shown again when its configuration
// is made current.
TEST_F(flattenedRouteSave, TheFlattenedRouteOfAnotherConfigurationIsKeptWithTheDocument) {
    std::string text = routeText(",\"featureName\":\"Flat Route1\",\"plane\":\"Front\"");
    // As in the refusal cases, the piece from this brace up to the document's last brace is the
    // flattened route, complete with its closing brace.
    const size_t from = text.find("{\"configuration\":\"Flat Route1 - Default\"");
    const size_t to = text.rfind('}');
    std::string other = text.substr(from, to - from);
    // Renames the copy in two passes, first the configuration, then the feature name. The quotes
    // around the second text keep it to the featureName value, and the first character decides
    // which replacement is used.
    for (const std::string one : {"Flat Route1 - Default", "\"Flat Route1\""})
        other.replace(other.find(one), one.size(), one[0] == '"' ? "\"Flat Route0\"" : "Flat Route0 - Default");
    // Inserted at the document's last brace, so the list stands beside flattenedRoute and not
    // inside it.
    text.insert(to, ",\"otherFlattenedRoutes\":[" + other + "]");
    moFabricatedRoute_c* route = openRoute(text);
    ASSERT_NE(route, nullptr);
    ASSERT_NE(route->getFlattenedRoute(), nullptr);
    ASSERT_EQ(route->getOtherFlattenedRoutes().size(), 1u);
    const moFlattenedRoute_c* kept = route->getOtherFlattenedRoutes().front();
    std::string expected = describe(*route->getFlattenedRoute());
    // The copy differs from the current route in its two names, and the description prints only
    // the configuration. Changing those 11 characters gives the text expected of the kept one.
    expected.replace(expected.find("Flat Route1"), 11, "Flat Route0");
    EXPECT_EQ(describe(*kept), expected);
    EXPECT_EQ(kept->getFeatureName(), CString(L"Flat Route0"));
    EXPECT_EQ(route->getFlattenedRoute()->getPlaneName(), CString(L"Front"));
    ASSERT_EQ(top->save(), 1);
    const std::string first = routeFile();
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = static_cast<uiAssemblyDoc_c*>(am_GetApp()->openDocument(CString(L"C:\\board\\top.qmlasm")));
    ASSERT_NE(top, nullptr);
    route = static_cast<moRouteAssembly_c*>(top->findComponentByName(CString(L"Route1"))->getModel(0))->getRoute();
    ASSERT_EQ(route->getOtherFlattenedRoutes().size(), 1u);
    // After reopening, the other route must still be the kept one, not have changed places with
    // the current one.
    EXPECT_EQ(describe(*route->getOtherFlattenedRoutes().front()), expected);
    ASSERT_EQ(top->save(), 1);
    EXPECT_EQ(routeFile(), first);
    // Shown again through its configuration (any case).
    moFlattenedRoute_c* again = route->makeFlattenedRouteCurrent(L"flat route0 - default");
    ASSERT_NE(again, nullptr);
    // Making a kept route current hands back the same object that the route now reports as its
    // flattened route.
    EXPECT_EQ(route->getFlattenedRoute(), again);
    EXPECT_EQ(describe(*again), expected);
    // No flattened route belongs to Default, and none here is without a configuration to stand in
    // for it, so there is nothing to show.
    EXPECT_EQ(route->makeFlattenedRouteCurrent(L"Default"), nullptr);
}

// The flatten page's flattened route (of no configuration) kept beside a
// flat configuration's while that configuration is shown: saved, the
// document opens again with both, and the configurations without one of
// their own show the page's again.
TEST_F(flattenedRouteSave, ThePagesFlattenedRouteIsKeptWhileAConfigurationsIsShown) {
    // Only the feature name is added through routeText. The rest of the setup moves the configured
    // route into the list of others and puts an unconfigured one in its place.
    std::string text = routeText(",\"featureName\":\"Flat Route1\"");
    const size_t from = text.find("{\"configuration\":\"Flat Route1 - Default\"");
    const size_t to = text.rfind('}');
    const std::string configured = text.substr(from, to - from);
    // The current one is the page's: the same layout without configuration.
    std::string page = configured;
    // Cuts the configuration out of the copy but puts the opening brace back, as it is part of the
    // text removed.
    page.replace(0, std::string("{\"configuration\":\"Flat Route1 - Default\",").size(), "{");
    page.replace(page.find("\"Flat Route1\""), 13, "\"Flattened Route1\"");
    text.replace(from, to - from, page);
    // The last brace is searched for again because the replacement changed the text's length,
    // which leaves the earlier position out of date.
    text.insert(text.rfind('}'), ",\"otherFlattenedRoutes\":[" + configured + "]");
    moFabricatedRoute_c* route = openRoute(text);
    ASSERT_NE(route, nullptr);
    ASSERT_NE(route->getFlattenedRoute(), nullptr);
    ASSERT_EQ(route->getFlattenedRoute()->getConfigurationName(), CString());
    // Kept as text, because the objects do not outlast the close further down.
    const std::string pageRoute = describe(*route->getFlattenedRoute());
    // The flat configuration shown: its own is current, the page's kept.
    moFlattenedRoute_c* flat = route->makeFlattenedRouteCurrent(L"Flat Route1 - Default");
    ASSERT_NE(flat, nullptr);
    const std::string flatRoute = describe(*flat);
    ASSERT_EQ(top->save(), 1);
    const std::string first = routeFile();
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = static_cast<uiAssemblyDoc_c*>(am_GetApp()->openDocument(CString(L"C:\\board\\top.qmlasm")));
    ASSERT_NE(top, nullptr);
    route = routeOfModel(top->findComponentByName(CString(L"Route1"))->getModel(0));
    ASSERT_NE(route, nullptr);
    ASSERT_NE(route->getFlattenedRoute(), nullptr) << "the document lost its flattened routes";
    // The order must survive too, with the configured route current and the page's in the list,
    // just as when it was saved.
    EXPECT_EQ(describe(*route->getFlattenedRoute()), flatRoute);
    ASSERT_EQ(route->getOtherFlattenedRoutes().size(), 1u);
    EXPECT_EQ(describe(*route->getOtherFlattenedRoutes().front()), pageRoute);
    ASSERT_EQ(top->save(), 1);
    EXPECT_EQ(routeFile(), first);
    // A configuration with none of its own shows the page's again; the
    // flat one its own.
    moFlattenedRoute_c* shown = route->makeFlattenedRouteCurrent(L"Default");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(describe(*shown), pageRoute);
    // Switches back, so that the page's route is again among the others when the new one is
    // adopted below.
    EXPECT_EQ(describe(*route->makeFlattenedRouteCurrent(L"Flat Route1 - Default")), flatRoute);
    // The page flattening again while the flat configuration is shown: its
    // new route replaces the one it made before, so the document still
    // holds one without configuration and opens.
    auto* again = new moFlattenedRoute_c(route);
    route->adoptFlattenedRoute(again);
    int unconfigured = 0;
    for (const moFlattenedRoute_c* f : route->getOtherFlattenedRoutes())
        unconfigured += f->getConfigurationName().IsEmpty() ? 1 : 0;
    // The page's earlier route must be gone from the list. If it stayed, the document would hold
    // two without a configuration, which the reader refuses, as one of the refusal cases shows.
    EXPECT_EQ(unconfigured, 0);
    ASSERT_EQ(route->getOtherFlattenedRoutes().size(), 1u);
    // Adopting the new route moved the configured one back among the others, and it has to arrive
    // there unchanged.
    EXPECT_EQ(describe(*route->getOtherFlattenedRoutes().front()), flatRoute);
    ASSERT_EQ(top->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = static_cast<uiAssemblyDoc_c*>(am_GetApp()->openDocument(CString(L"C:\\board\\top.qmlasm")));
    // A refused file would give null here, so opening is itself the proof that at most one route
    // without a configuration was saved.
    ASSERT_NE(top, nullptr) << "the document no longer opens";
}
