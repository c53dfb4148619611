// Local part files of the route and their insertion into the route assembly.
#include "app/CAmApp.h"
#include "app/auAm.h"
#include "app/messageBox.h"
#include "app/suFileUtils.h"
#include "app/suFullPath.h"
#include "app/uiEnvironment.h"
#include "model/moAssembly.h"
#include "model/moBaseConfiguration.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "rebuild/rebuildFixture.h"
#include "rebuild/rtuiConfListDlg.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "ui/mfcutAdvancedMessageBox.h"
#include "ui/uiAssemblyAddExistingModelCmd.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

#include <algorithm>

namespace {
class localPartFilesTest : public rebuildFixture {
protected:
    // The route assembly's folder of that name, or null.
    moFtrFolder_c* folder(const wchar_t* name) {
        for (moFtrFolder_c* f : routeAssembly()->getFeatureFolders())
            if (f->getName().CompareNoCase(name) == 0) return f;
        return nullptr;
    }
    static int listedIn(moFtrFolder_c* f, const moComponent_c* c) {
        if (!f) return 0;
        return static_cast<int>(std::count(f->getIncludedComponents().begin(), f->getIncludedComponents().end(), c));
    }
};
}  // namespace

// Every part the rebuild inserts is filed in the route's folders: elbows in
// its components folder, pipes in its equipment folder, each once, also
// after a second rebuild.
TEST_F(localPartFilesTest, ElbowsAndPipesAreFiledInTheRoutesFolders) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}});
    rebuild();
    rebuild();
    moFtrFolder_c* elbows = folder(L"Components");
    moFtrFolder_c* equipment = folder(L"Equipment");
    ASSERT_TRUE(elbows && equipment);
    int elbowCount = 0, pipeCount = 0;
    for (moComponent_c* c : routeAssembly()->getComponents()) {
        SCOPED_TRACE(toUtf8(c->name().str()));
        if (uiRouteFab_c::isElbowModel(c->getModel(0), nullptr)) {
            ++elbowCount;
            EXPECT_EQ(listedIn(elbows, c), 1);
            EXPECT_EQ(listedIn(equipment, c), 0);
        } else {
            ++pipeCount;
            EXPECT_EQ(listedIn(equipment, c), 1);
            EXPECT_EQ(listedIn(elbows, c), 0);
        }
    }
    EXPECT_EQ(elbowCount, 2);
    EXPECT_EQ(pipeCount, 3);
}

// The folder of new local parts, with parts filed beside the assembly: the
// assembly's own folder, or for a virtual component being edited the working
// folder, else the system's temporary folder.
TEST_F(localPartFilesTest, NewPartsOfAVirtualComponentGoToTheWorkingFolder) {
    uiEnvironment_c::get()->setBOOL(prefRoutePartsInAssemblyFolder, 1);
    struct case_s {
        const char* name;
        int virtualTarget;
        const wchar_t* workingFolder;
        CString want;
    };
    for (const case_s& k : {
             case_s{"the assembly's folder", 0, L"C:\\work", CString(L"C:\\plant")},
             case_s{"a virtual component: the working folder", 1, L"C:\\work", CString(L"C:\\work")},
             case_s{"no working folder: the temporary folder", 1, L"", su_GetSystemTempDirectory()},
         }) {
        SCOPED_TRACE(k.name);
        routeAssembly()->setVirtualComp(k.virtualTarget);
        top()->setEditTargetModel(routeAssembly());
        am_GetApp()->setCurrentWorkingDirectory(CString(k.workingFolder));
        CString out;
        doc()->calcNewPartFolder(&out);
        EXPECT_EQ(toUtf8(out.str()), toUtf8(k.want.str()));
    }
}

// While the user's own insert-model command runs, the route inserts nothing.
TEST_F(localPartFilesTest, NoPartIsInsertedWhileAModelIsInsertedByHand) {
    const CString elbow(L"C:\\library\\piping\\elbows\\90 degree long radius elbow NPS 2 BW.qmlprt");
    auto* cmd = new uiAssemblyAddExistingModelCmd_c(top(), nullptr, CString());
    ASSERT_EQ(cmd->run(), 1);
    const size_t before = routeAssembly()->getComponents().size();
    EXPECT_EQ(doc()->addPartFileAsComponent(elbow, 0, CString(), 0, 0), nullptr);
    EXPECT_EQ(routeAssembly()->getComponents().size(), before);
    cmd->abort();
    moComponent_c* c = doc()->addPartFileAsComponent(elbow, 0, CString(), 0, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(listedIn(folder(L"Components"), c), 1);
    // Outside a rebuild the library part is not left open.
    EXPECT_EQ(am_GetApp()->findDocument(elbow), nullptr);
}

// The host's insert-model command places the part at the route assembly's
// origin and is ended; the top assembly takes nothing.
TEST_F(localPartFilesTest, APartIsPlacedAtTheOriginByTheHostsInsertModelCommand) {
    const CString elbow(L"C:\\library\\piping\\elbows\\90 degree long radius elbow NPS 2 BW.qmlprt");
    const size_t topBefore = top()->getModel()->getComponents().size();
    const int started = logCount("command started uiAssemblyAddExistingModelCmd_c");
    const int done = logCount("command done uiAssemblyAddExistingModelCmd_c");
    moComponent_c* c = doc()->addPartFileAsComponent(elbow, 0, CString(), 0, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->parent(), routeAssembly());
    EXPECT_TRUE(c->getTransform().isIdentity(0.0));
    EXPECT_EQ(top()->getModel()->getComponents().size(), topBefore);
    EXPECT_EQ(logCount("command started uiAssemblyAddExistingModelCmd_c") - started, 1);
    EXPECT_EQ(logCount("command done uiAssemblyAddExistingModelCmd_c") - done, 1);
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
}

// Inserting a part ends the commands of the document that run beside it;
// asked to, it marks the top document's configuration to be built again
// before it is next shown, and a part inserted without asking leaves it so.
TEST_F(localPartFilesTest, AnInsertedPartEndsTheDocumentsCommandsAndMarksItsConfiguration) {
    const CString elbow(L"C:\\library\\piping\\elbows\\90 degree long radius elbow NPS 2 BW.qmlprt");
    moConfigurationMgr_c* configs = top()->getModel()->configurationMgr();
    configs->addConfiguration(L"Default");
    for (int refresh : {0, 1}) {
        SCOPED_TRACE(refresh);
        configs->setBuildState(0, 0);
        auto* other = new uiBaseCommand_c(top());
        ASSERT_EQ(other->run(), 1);
        const int aborted = logCount("command aborted uiBaseCommand_c");
        ASSERT_NE(doc()->addPartFileAsComponent(elbow, 0, CString(), refresh, 0), nullptr);
        EXPECT_EQ(logCount("command aborted uiBaseCommand_c"), aborted + 1);
        EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
        EXPECT_EQ(configs->getConfiguration(0)->buildState, refresh);
    }
}

// An assembly rolled back above its mates takes no part from the route;
// rolled forward again, it does.
TEST_F(localPartFilesTest, NoPartIsInsertedIntoAnAssemblyRolledBackAboveItsMates) {
    const CString elbow(L"C:\\library\\piping\\elbows\\90 degree long radius elbow NPS 2 BW.qmlprt");
    ASSERT_TRUE(top()->getModel()->IsKindOf(RUNTIME_CLASS(moAssembly_c)));
    auto* assembly = static_cast<moAssembly_c*>(top()->getModel());
    const size_t before = routeAssembly()->getComponents().size();
    assembly->setRolledbackBeforeFirstMateGroup(1);
    EXPECT_EQ(doc()->addPartFileAsComponent(elbow, 0, CString(), 0, 0), nullptr);
    EXPECT_EQ(routeAssembly()->getComponents().size(), before);
    assembly->setRolledbackBeforeFirstMateGroup(0);
    EXPECT_NE(doc()->addPartFileAsComponent(elbow, 0, CString(), 0, 0), nullptr);
    EXPECT_EQ(routeAssembly()->getComponents().size(), before + 1);
}

// A part file written for a tube the assembly cannot take goes again: the
// route's folder holds what it held before. Taken, the file stays.
TEST_F(localPartFilesTest, APartFileWhoseComponentIsRefusedGoesAgain) {
    auto* assembly = static_cast<moAssembly_c*>(top()->getModel());
    moBaseRouteProperty_c property;
    property.setRouteType(moRouteTubing);
    property.setSharedPart(1);
    property.setValue(moBaseRouteProperty_c::valDiameter, 0.01);
    const std::vector<std::wstring> before = partFiles();
    int reused = -1;
    assembly->setRolledbackBeforeFirstMateGroup(1);
    EXPECT_EQ(doc()->getNewPipeOrTubeComp(&property, &reused, 0), nullptr);
    EXPECT_EQ(partFiles(), before);
    EXPECT_EQ(logCount("part file removed, not inserted "), 1);
    assembly->setRolledbackBeforeFirstMateGroup(0);
    ASSERT_NE(doc()->getNewPipeOrTubeComp(&property, &reused, 0), nullptr);
    EXPECT_EQ(partFiles().size(), before.size() + 1);
}

// Only a file the spawn wrote where none was goes again: a file a client
// named in another folder, already there, stays when its component is
// refused (it was taken for new when only the parts folder was asked).
TEST_F(localPartFilesTest, AFileThatWasThereStaysWhenItsComponentIsRefused) {
    auto* assembly = static_cast<moAssembly_c*>(top()->getModel());
    writeFile(L"C:\\other\\mine.qmlprt", "kept");
    moBaseRouteProperty_c property;
    property.setRouteType(moRouteTubing);
    property.setSharedPart(1);
    property.setValue(moBaseRouteProperty_c::valDiameter, 0.01);
    am_GetApp()->setPlayBack(false);
    auAm_c::setConnected(1);
    auAm_c::get()->setClientAnswer(L"C:\\other\\mine.qmlprt");
    assembly->setRolledbackBeforeFirstMateGroup(1);
    int reused = -1;
    EXPECT_EQ(doc()->getNewPipeOrTubeComp(&property, &reused, 0), nullptr);
    EXPECT_EQ(partFiles(L"C:\\other"), std::vector<std::wstring>{L"mine.qmlprt"});
    EXPECT_EQ(logCount("part file removed, not inserted "), 0);
    assembly->setRolledbackBeforeFirstMateGroup(0);
    auAm_c::setConnected(0);
    am_GetApp()->setPlayBack(true);
}

// Of the configurations of a pipe identifier the first is made, unless a
// later one bears the route's pipe configuration name.
TEST_F(localPartFilesTest, APipeIdentifierOfSeveralConfigurationsTakesTheRoutesOne) {
    writeFile(L"C:\\library\\twin pipe.qmlprt",
              R"({"type":"part","configurations":[)"
              R"({"name":"Black","customProperties":{"Pipe Identifier":"P2","Outside Diameter":"0.0603"}},)"
              R"({"name":"Other","customProperties":{"Pipe Identifier":"P3","Outside Diameter":"0.0889"}},)"
              R"({"name":"Galvanised","customProperties":{"Pipe Identifier":"P2","Outside Diameter":"0.0603"}}]})");
    struct case_s {
        const wchar_t* routeConfig;
        const wchar_t* made;
    };
    for (const case_s& k : {
             case_s{L"", L"Black"}, case_s{L"Galvanised", L"Galvanised"},
             case_s{L"Other", L"Black"},  // a configuration of another identifier is not taken
         }) {
        SCOPED_TRACE(toUtf8(k.routeConfig));
        route()->getPropertySketchMap()->getDefaultProperty()->setConfigurationName(k.routeConfig);
        CString path, config;
        ASSERT_EQ(doc()->getLocalPipeFile(L"C:\\library\\twin pipe.qmlprt", L"C:\\plant", L"P2", &path, &config,
                                          nullptr, kOD),
                  1);
        EXPECT_EQ(config, CString(k.made));
        const std::string bytes = fileBytes(path.str());
        EXPECT_NE(bytes.find(toUtf8(k.made)), std::string::npos);
        for (const char* gone : {"Black", "Galvanised", "Other"}) {
            if (toUtf8(k.made) == gone) continue;
            EXPECT_EQ(bytes.find(gone), std::string::npos) << gone;
        }
    }
}

// The library part is read from its document: a part not open in the host
// is opened for the read and closed again; one open is read as it stands
// (an identifier changed there and not yet saved is found) and stays open.
TEST_F(localPartFilesTest, TheLibraryPartIsReadFromItsDocument) {
    const CString lib(L"C:\\library\\black pipe.qmlprt");
    writeFile(lib.str(),
              R"({"type":"part","configurations":[)"
              R"({"name":"Black","customProperties":{"Pipe Identifier":"P2","Outside Diameter":"0.0603"}}]})");
    const std::string name = toUtf8(winFiles_c::get().absolute(lib.str()));
    const int opened = logCount("document opened " + name), closed = logCount("document closed black pipe");
    CString path, config;
    ASSERT_EQ(doc()->getLocalPipeFile(lib, L"C:\\plant", L"P2", &path, &config, nullptr, kOD), 1);
    EXPECT_EQ(config, CString(L"Black"));
    EXPECT_EQ(logCount("document opened " + name), opened + 1);
    EXPECT_EQ(logCount("document closed black pipe"), closed + 1);
    EXPECT_EQ(am_GetApp()->findDocument(lib), nullptr);

    uiModelDoc_c* open = am_GetApp()->startFileOpen(0, lib, 0, nullptr);
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->getModel()->configurationMgr()->setConfigProperty(L"Black", L"Pipe Identifier", L"P9"), 1);
    ASSERT_EQ(doc()->getLocalPipeFile(lib, L"C:\\plant", L"P9", &path, &config, nullptr, kOD), 1);
    EXPECT_EQ(config, CString(L"Black"));
    EXPECT_EQ(am_GetApp()->findDocument(lib), open);
    EXPECT_EQ(logCount("document closed black pipe"), closed + 1);
    am_GetApp()->closeDocument(open);
}

// A part the user has open is inserted in the configuration asked for,
// while the user's document keeps showing the configuration he left active
// and is not marked changed.
TEST_F(localPartFilesTest, InsertingAnOpenPartLeavesItsDocumentsConfigurationAlone) {
    const CString lib(L"C:\\library\\twin coupling.qmlprt");
    writeFile(lib.str(), R"({"type":"part","activeConfiguration":"Black","configurations":[)"
                         R"({"name":"Black"},{"name":"Galvanised","suppressedComponents":["stale insert"]}]})");
    uiModelDoc_c* open = am_GetApp()->startFileOpen(0, lib, 0, nullptr);
    ASSERT_TRUE(open && open->getModel());
    moComponent_c* c = doc()->addPartFileAsComponent(lib, 0, L"Galvanised", 0, 0);
    ASSERT_TRUE(c && c->getModel(0));
    moConfigurationMgr_c* inserted = c->getModel(0)->configurationMgr();
    EXPECT_EQ(toUtf8(inserted->getActiveName().str()), "Galvanised");
    // The inserted configuration was brought up to date: its record of a
    // component the part does not hold went.
    EXPECT_EQ(inserted->activeConfigurationUpdates(), 1);
    EXPECT_EQ(inserted->isSuppressed(inserted->getActiveIndex(), L"stale insert"), 0);
    EXPECT_EQ(toUtf8(open->getModel()->configurationMgr()->getActiveName().str()), "Black");
    EXPECT_EQ(open->IsModified(), 0);
    EXPECT_EQ(am_GetApp()->findDocument(lib), open);
    am_GetApp()->closeDocument(open);
}

// A local part keeps the configuration it is made for (a derived one with
// the one it derives from), shown under its own name unless it has an
// alternate name of its own; a part that may use its first configuration
// keeps them all when the wanted one is missing; otherwise the copy is
// saved as it came, and the answer is 0.
TEST_F(localPartFilesTest, ALocalPartKeepsItsConfigurationShownByName) {
    const CString lib(L"C:\\library\\family pipe.qmlprt");
    writeFile(lib.str(), R"({"type":"part","configurations":[)"
                         R"({"name":"Base"},{"name":"Derived","parent":"Base"},)"
                         R"({"name":"Named","alternateName":"Black steel","flags":1},{"name":"Other","flags":32}]})");
    struct case_s {
        const wchar_t* config;
        int useFirst;
        int result;
        std::vector<const char*> kept;  // in order
        const char* active;
        const char* shownAs;
        // Configurations removed that had their model loaded (the one the
        // copy opened showing) let go of it first.
        int released;
    };
    const case_s cases[] = {
        {L"Derived", 0, 1, {"Base", "Derived"}, "Derived", "Derived", 0},
        {L"Named", 0, 1, {"Named"}, "Named", "Black steel", 1},
        {L"Missing", 1, 1, {"Base", "Derived", "Named", "Other"}, "Base", "Base", 0},
        {L"Missing", 0, 0, {"Base", "Derived", "Named", "Other"}, "Base", "", 0},
        // Names match in any case; the part keeps its own spelling.
        {L"derived", 0, 1, {"Base", "Derived"}, "Derived", "Derived", 0},
        {L"NAMED", 1, 1, {"Named"}, "Named", "Black steel", 1},
        // Not yet a member of the part's family: made one.
        {L"Other", 0, 1, {"Other"}, "Other", "Other", 1},
    };
    for (const case_s& k : cases) {
        SCOPED_TRACE(toUtf8(k.config) + (k.useFirst ? " use first" : ""));
        const std::vector<std::wstring> before = partFiles();
        const int released = logCount("configuration Base model released");
        CString out;
        EXPECT_EQ(doc()->iSpawnLocalPipeFile(lib, L"C:\\plant", k.config, L"P", &out, k.useFirst), k.result);
        EXPECT_EQ(logCount("configuration Base model released"), released + k.released);
        EXPECT_TRUE(findFiles(L"C:\\plant", L"*_tmp*").empty());
        EXPECT_EQ(partFiles().size(), before.size() + 1);
        uiModelDoc_c* made = am_GetApp()->startFileOpen(0, out, 0, nullptr);
        ASSERT_TRUE(made && made->getModel());
        moConfigurationMgr_c* configs = made->getModel()->configurationMgr();
        std::vector<std::string> names;
        for (int i = 0; i < configs->count(); ++i) names.push_back(toUtf8(configs->getConfiguration(i)->name.str()));
        EXPECT_EQ(names, std::vector<std::string>(k.kept.begin(), k.kept.end()));
        EXPECT_EQ(toUtf8(configs->getActiveName().str()), k.active);
        const auto* shown = configs->getConfiguration(configs->getActiveIndex());
        EXPECT_EQ(toUtf8(shown->alternateName.str()), k.shownAs);
        EXPECT_EQ((shown->flags & moBaseConfiguration_c::kFlagShowsAlternateName) != 0, *k.shownAs != 0);
        EXPECT_EQ(shown->flags & moBaseConfiguration_c::kFlagNotFamilyMember, 0);
        if (names.size() == 2) { EXPECT_EQ(toUtf8(configs->getConfiguration(1)->parent.str()), "Base"); }
        am_GetApp()->closeDocument(made);
    }
}

// A local part is named after the identifier's allowed characters, or for
// its kind when none is left; a name held by a tube's part or by an open
// document is not taken again.
TEST_F(localPartFilesTest, ALocalPartsNameIsFreeOfTubesAndOpenDocuments) {
    const CString lib(L"C:\\library\\piping\\pipes\\pipe ASME B36.10M.qmlprt");
    const std::wstring asmName =
        L"-" + suFullPath_c(uiRouteFab_c::findRouteComponent(route(), nullptr)->file()).getName().str() + L".qmlprt";
    uiEnvironment_c::get()->setBOOL(prefRoutePartsInAssemblyFolder, 1);
    struct case_s {
        const char* name;
        const wchar_t* identifier;
        int electrical;
        std::wstring made;
    };
    for (const case_s& k : {
             case_s{"the allowed characters", L"2in Sch.40 (A)", 0, L"2inSch40A" + asmName},
             case_s{"none left on a piping route", L"%%", 0, L"Pipe" + asmName},
             case_s{"none left on an electrical route", L"%%", 1, L"Cable" + asmName},
         }) {
        SCOPED_TRACE(k.name);
        route()->setRouteType(k.electrical ? moRouteElectrical : moRoutePiping);
        CString out;
        ASSERT_EQ(doc()->iSpawnLocalPipeFile(lib, L"C:\\plant", L"NPS 2 Sch 40", k.identifier, &out, 0), 1);
        EXPECT_EQ(toUtf8(suFullPath_c(out).getNameWithExt().str()), toUtf8(k.made));
        DeleteFileW(out.GetString());
    }
    route()->setRouteType(moRoutePiping);
    // Held by a tube of the route, then by an open document: numbered.
    moComponent_c tubePart(L"T-1", CString(L"C:\\elsewhere\\T" + asmName));
    auto* tube = new moFabRouteTubeRef_c(route(), &tubePart);
    route()->addSmartTubeRef(tube);
    CString out;
    ASSERT_EQ(doc()->iSpawnLocalPipeFile(lib, L"C:\\plant", L"NPS 2 Sch 40", L"T", &out, 0), 1);
    EXPECT_EQ(toUtf8(suFullPath_c(out).getNameWithExt().str()), toUtf8(L"T_1" + asmName));
    route()->removeSmartTubeRef(tube);
    delete tube;
    writeFile(L"C:\\elsewhere\\Q" + asmName, R"({"type":"part"})");
    uiModelDoc_c* open = am_GetApp()->startFileOpen(0, CString(L"C:\\elsewhere\\Q" + asmName), 0, nullptr);
    ASSERT_TRUE(open);
    ASSERT_EQ(doc()->iSpawnLocalPipeFile(lib, L"C:\\plant", L"NPS 2 Sch 40", L"Q", &out, 0), 1);
    EXPECT_EQ(toUtf8(suFullPath_c(out).getNameWithExt().str()), toUtf8(L"Q_1" + asmName));
    am_GetApp()->closeDocument(open);
    // A numbered name held by an open document is passed over as well.
    std::vector<uiModelDoc_c*> held;
    for (const wchar_t* name : {L"R", L"R_1"}) {
        writeFile(L"C:\\elsewhere\\" + std::wstring(name) + asmName, R"({"type":"part"})");
        held.push_back(
            am_GetApp()->startFileOpen(0, CString(L"C:\\elsewhere\\" + std::wstring(name) + asmName), 0, nullptr));
        ASSERT_TRUE(held.back());
    }
    ASSERT_EQ(doc()->iSpawnLocalPipeFile(lib, L"C:\\plant", L"NPS 2 Sch 40", L"R", &out, 0), 1);
    EXPECT_EQ(toUtf8(suFullPath_c(out).getNameWithExt().str()), toUtf8(L"R_2" + asmName));
    for (uiModelDoc_c* d : held) am_GetApp()->closeDocument(d);
}

// A library part marked read-only (as shipped libraries often are) makes
// local parts as any other: its copy is set back to normal, so no copy is
// left behind and the next part is made as well.
TEST_F(localPartFilesTest, AReadOnlyLibraryPartLeavesNoCopyBehind) {
    const CString lib(L"C:\\library\\locked pipe.qmlprt");
    writeFile(lib.str(), R"({"type":"part","configurations":[{"name":"Sch 40"},{"name":"Sch 80"}]})");
    ASSERT_EQ(SetFileAttributesW(lib.GetString(), FILE_ATTRIBUTE_READONLY), 1);
    for (const wchar_t* config : {L"Sch 40", L"Sch 80", L"Sch 40"}) {
        SCOPED_TRACE(toUtf8(config));
        CString out;
        EXPECT_EQ(doc()->iSpawnLocalPipeFile(lib, L"C:\\plant", config, L"P", &out, 0), 1);
        EXPECT_GE(fileSizeOf(out.str()), 0);
        EXPECT_TRUE(findFiles(L"C:\\plant", L"*_tmp*").empty());
    }
    EXPECT_EQ(partFiles().size(), 3u);
}

// A made part that cannot be saved where it was named (a read-only file a
// client named) is not made: the answer is 0, no path to it is given, and
// the file there keeps what it held.
TEST_F(localPartFilesTest, ALocalPartThatCannotBeSavedIsNotReportedMade) {
    const CString lib(L"C:\\library\\plain pipe.qmlprt");
    writeFile(lib.str(), R"({"type":"part","configurations":[{"name":"Sch 40"}]})");
    writeFile(L"C:\\plant\\locked.qmlprt", "kept");
    ASSERT_EQ(SetFileAttributesW(L"C:\\plant\\locked.qmlprt", FILE_ATTRIBUTE_READONLY), 1);
    am_GetApp()->setPlayBack(false);
    auAm_c::setConnected(1);
    auAm_c::get()->setClientAnswer(L"locked.qmlprt");
    CString out = L"unset";
    EXPECT_EQ(doc()->iSpawnLocalPipeFile(lib, L"C:\\plant", L"Sch 40", L"P", &out, 0), 0);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(fileBytes(L"C:\\plant\\locked.qmlprt"), "kept");
    EXPECT_TRUE(findFiles(L"C:\\plant", L"*_tmp*").empty());
    EXPECT_EQ(am_GetApp()->getOpenDocument(L"locked_tmp"), nullptr) << "the copy is closed";
    auAm_c::setConnected(0);
    am_GetApp()->setPlayBack(true);
}

// A tube part with several configurations of the run's diameter: the person
// chooses outside play-back, a cancel makes nothing; in play-back the first
// is taken without asking. A part whose tubes are bodies of one part asks
// as well (only a ribbon cable takes the first configuration unasked).
TEST_F(localPartFilesTest, SeveralFittingTubesAreChosenByThePersonOutsidePlayBack) {
    writeFile(L"C:\\library\\soft and hard tube.qmlprt",
              R"({"type":"part","configurations":[)"
              R"({"name":"T12 soft","customProperties":{"Tube Identifier":"T12S","Outside Diameter":"0.012"}},)"
              R"({"name":"T10","customProperties":{"Tube Identifier":"T10","Outside Diameter":"0.01"}},)"
              R"({"name":"T12 hard","customProperties":{"Tube Identifier":"T12H","Outside Diameter":"0.012"}}]})");
    struct case_s {
        const char* name;
        bool playBack;
        dialogAnswer_s answer;
        int result;
        const wchar_t* made;
        int asked;
        int multiBody = 0;
    };
    for (const case_s& k : {
             case_s{"the second chosen", false, {dialogAnswer_s::dblClick, 1}, 1, L"T12 hard", 1},
             case_s{"the chooser cancelled", false, {dialogAnswer_s::cancel, 0}, 0, L"", 1},
             case_s{"play-back takes the first", true, {dialogAnswer_s::cancel, 0}, 1, L"T12 soft", 0},
             case_s{"bodies of one part: chosen too", false, {dialogAnswer_s::dblClick, 1}, 1, L"T12 hard", 1, 1},
         }) {
        SCOPED_TRACE(k.name);
        am_GetApp()->setPlayBack(k.playBack);
        su_CDialog::clearAnswers();
        su_CDialog::queueAnswer(1866, k.answer);
        const int askedBefore = logCount("dialog 1866 shown");
        const std::vector<std::wstring> filesBefore = partFiles();
        CString path, config;
        EXPECT_EQ(doc()->getLocalTubeFile(L"C:\\library\\soft and hard tube.qmlprt", L"C:\\plant", L"", L"", &path,
                                          &config, nullptr, 0.012, 1, k.multiBody),
                  k.result);
        EXPECT_EQ(logCount("dialog 1866 shown") - askedBefore, k.asked);
        if (k.result) {
            EXPECT_EQ(config, CString(k.made));
        } else {
            EXPECT_EQ(partFiles(), filesBefore);
        }
    }
    su_CDialog::clearAnswers();
}

// The part a route's segments share as bodies is marked with the kind of
// route it serves; a shared part of any other kind, or a cable of another
// sub-type, gets no mark.
TEST_F(localPartFilesTest, ASharedTubePartIsMarkedWithItsRouteKind) {
    struct case_s {
        int type, sub;
        int text;  // string id of the mark, 0 for none
    };
    for (const case_s& k : {
             case_s{moRouteTubing, 0, 12486},
             case_s{moRouteElectrical, 0, 17658},
             case_s{moRouteElectrical, 1, 17658},
             case_s{moRouteElectrical, 30, 24408},
             case_s{moRouteElectrical, 60, 30069},
             case_s{moRouteElectrical, 2, 0},
             case_s{moRoutePiping, 0, 0},
         }) {
        SCOPED_TRACE(std::to_string(k.type) + "/" + std::to_string(k.sub));
        moBaseRouteProperty_c property;
        property.setRouteType(k.type);
        property.setSubType(k.sub);
        property.setSharedPart(1);
        property.setValue(moBaseRouteProperty_c::valDiameter, 0.01);
        int reused = -1;
        moComponent_c* c = doc()->getNewPipeOrTubeComp(&property, &reused, 0);
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->getModel(0), nullptr);
        EXPECT_EQ(reused, 0);
        CString mark;
        EXPECT_EQ(c->getModel(0)->getCustomProperty(ut_LoadString(12739), &mark), k.text ? 1 : 0);
        if (k.text) { EXPECT_EQ(mark, ut_LoadString(k.text)); }
    }
}

// A rebuild opens a part it inserts once and keeps its document at hand for
// the rest of the rebuild: two elbows of one library part read it once. A
// document the rebuild opened is closed at its end; one the user had open
// stays open, modified as he left it.
TEST_F(localPartFilesTest, ARebuildOpensEachInsertedPartOnceAndClosesWhatItOpened) {
    const CString elbow(L"C:\\library\\piping\\elbows\\90 degree long radius elbow NPS 2 BW.qmlprt");
    const std::string opened = "document opened " + toUtf8(winFiles_c::get().absolute(elbow.str()));
    struct case_s {
        const char* name;
        bool userOpened;
        double y;  // each row its own run, whose two elbows are new
    };
    for (const case_s& k :
         {case_s{"opened by the rebuild", false, 0.0}, case_s{"open before the rebuild", true, 5.0}}) {
        SCOPED_TRACE(k.name);
        auto elbowCount = [&] {
            int n = 0;
            for (moComponent_c* c : routeAssembly()->getComponents())
                if (uiRouteFab_c::isElbowModel(c->getModel(0), nullptr)) ++n;
            return n;
        };
        const int elbowsBefore = elbowCount();
        polyline({{0, k.y, 0}, {1, k.y, 0}, {1, k.y + 1, 0}, {2, k.y + 1, 0}});
        int wasOpen = 0;
        uiModelDoc_c* mine = k.userOpened ? am_GetApp()->startFileOpen(0, elbow, 0, &wasOpen) : nullptr;
        if (mine) mine->SetModifiedFlag(1);
        const int openedBefore = logCount(opened);
        rebuild();
        EXPECT_EQ(elbowCount() - elbowsBefore, 2);
        EXPECT_EQ(logCount(opened) - openedBefore, k.userOpened ? 0 : 1) << log().text();
        EXPECT_EQ(am_GetApp()->findDocument(elbow), mine);
        EXPECT_EQ(doc()->openModelFor(elbow), nullptr);
        if (mine) {
            EXPECT_EQ(mine->IsModified(), 1);
            am_GetApp()->closeDocument(mine);
        }
    }
}

// A tube made from a library part and identifier that a tube of the route
// was already made from is told so, and still gets a file of its own.
TEST_F(localPartFilesTest, ATubeOfAPartAndIdentifierInUseIsToldSoAndGetsItsOwnFile) {
    const CString lib(L"C:\\library\\tubing\\tubes\\precision steel tube EN 10305-4.qmlprt");
    route()->setRouteType(moRouteTubing);
    moBaseRouteProperty_c* p = route()->getPropertySketchMap()->getDefaultProperty();
    p->setPartFileName(L"tubing\\tubes\\precision steel tube EN 10305-4.qmlprt");
    p->setComponentId(L"12x1.5");
    p->setValue(moBaseRouteProperty_c::valDiameter, 0.012);
    polyline({{0, 0, 0}, {1, 0, 0}});
    rebuild();
    ASSERT_EQ(route()->getTubes().size(), 1u);
    const moFabRouteTubeRef_c* tube = route()->getTubes().front();
    EXPECT_EQ(tube->getLibraryFileName(), CString(L"precision steel tube EN 10305-4.qmlprt"));
    EXPECT_EQ(tube->getTubeIdentifier(), CString(L"12x1.5"));
    struct case_s {
        const wchar_t* identifier;
        double diameter;
        int reused;
    };
    for (const case_s& k : {case_s{L"12x1.5", 0.012, 1}, case_s{L"10x1.5", 0.01, 0}}) {
        SCOPED_TRACE(toUtf8(k.identifier));
        CString path, config;
        int reused = -1;
        ASSERT_EQ(
            doc()->getLocalTubeFile(lib, L"C:\\plant", k.identifier, L"", &path, &config, &reused, k.diameter, 1, 0),
            1);
        EXPECT_EQ(reused, k.reused);
        EXPECT_EQ(config, CString(k.identifier));
        EXPECT_NE(path.CompareNoCase(tube->getPathName()), 0);
        const std::vector<std::wstring> files = partFiles();
        EXPECT_NE(std::find(files.begin(), files.end(), suFullPath_c(path).getNameWithExt().str()), files.end());
    }
}

// A multi-body tube part is shared: once a tube of the route's kind holds
// the part, the next segment of that kind gets the same component, told it
// was reused, and no new part or component is made.
TEST_F(localPartFilesTest, ASecondSegmentOfASharedTubeKindTakesTheFirstsComponent) {
    moBaseRouteProperty_c property;
    property.setRouteType(moRouteTubing);
    property.setSharedPart(1);
    property.setValue(moBaseRouteProperty_c::valDiameter, 0.01);
    int reused = -1;
    moComponent_c* first = doc()->getNewPipeOrTubeComp(&property, &reused, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reused, 0);
    // The first segment's tube, on a tubing line of the route.
    const int l = line(point(0, 0, 0), point(1, 0, 0));
    sgLineHandle segment(sketch(), l);
    route()->getPropertySketchMap()->setProperty(segment, new moBaseRouteProperty_c(property));
    route()->addTube(new moFabRouteTubeRef_c(route(), first, {sgEntHandle(segment)}));
    const size_t components = routeAssembly()->getComponents().size();
    const std::vector<std::wstring> files = partFiles();
    moComponent_c* second = doc()->getNewPipeOrTubeComp(&property, &reused, 0);
    EXPECT_EQ(second, first);
    EXPECT_EQ(reused, 1);
    EXPECT_EQ(routeAssembly()->getComponents().size(), components);
    EXPECT_EQ(partFiles(), files);
    // A segment of another kind gets a part of its own.
    property.setRouteType(moRouteElectrical);
    moComponent_c* other = doc()->getNewPipeOrTubeComp(&property, &reused, 0);
    EXPECT_NE(other, first);
    EXPECT_EQ(reused, 0);
}

// The parent document's current configuration takes in an inserted part at
// once: a record it held of a component since gone goes with the update.
TEST_F(localPartFilesTest, TheParentsConfigurationTakesInTheInsertedPart) {
    const CString elbow(L"C:\\library\\piping\\elbows\\90 degree long radius elbow NPS 2 BW.qmlprt");
    auto* parent = static_cast<uiModelDoc_c*>(doc()->getParentDoc());
    moConfigurationMgr_c* configs = parent->getModel()->configurationMgr();
    if (configs->count() == 0) configs->addConfiguration(L"Default");
    configs->setSuppressionState(configs->getActiveIndex(), L"long gone", 0);
    const int updates = configs->activeConfigurationUpdates();
    moComponent_c* comp = doc()->addPartFileAsComponent(elbow, 0, CString(), 0, 0);
    ASSERT_NE(comp, nullptr);
    EXPECT_EQ(configs->activeConfigurationUpdates(), updates + 1);
    EXPECT_EQ(configs->isSuppressed(configs->getActiveIndex(), L"long gone"), 0);
    // A component left without its part takes it again: the configuration
    // takes that in as well.
    configs->setSuppressionState(configs->getActiveIndex(), L"gone again", 0);
    comp->setModel(nullptr);
    ASSERT_EQ(doc()->addPartFileAsComponent(elbow, 0, CString(), 0, 0), comp);
    EXPECT_EQ(configs->activeConfigurationUpdates(), updates + 2);
    EXPECT_EQ(configs->isSuppressed(configs->getActiveIndex(), L"gone again"), 0);
}

// A library part an older host saved is converted in its local copy without
// a question: the user who would refuse the conversion of his own document
// is not asked about the library's, and his answer stays his.
TEST_F(localPartFilesTest, ALocalCopyOfAnOlderLibraryPartIsMadeWithoutAsking) {
    const CString lib(L"C:\\library\\old pipe.qmlprt");
    writeFile(lib.str(), R"({"type":"part","hostState":{"version":7000},"configurations":[{"name":"Black"}]})");
    mfcutAdvancedMessageBox_c::storeAnswer(kAskFileConverted, IDNO);
    CString out;
    EXPECT_EQ(doc()->iSpawnLocalPipeFile(lib, L"C:\\plant", L"Black", L"P", &out, 0), 1);
    ASSERT_FALSE(out.IsEmpty());
    EXPECT_GE(fileSizeOf(out.str()), 0);
    EXPECT_TRUE(findFiles(L"C:\\plant", L"*_tmp*").empty());
    EXPECT_EQ(logCount("document not converted"), 0);
    EXPECT_EQ(mfcutAdvancedMessageBox_c::storedAnswer(kAskFileConverted), IDNO);
    mfcutAdvancedMessageBox_c::forgetAnswer(kAskFileConverted);
}
