/*
 * Exercises the add-in's bridge to the routing library by calling it and reading back the text
 * lines that library calls leave in the log. The fixture starts the host, clears the shared
 * conduviaCalls_c instance and keeps the host objects that tests register under ids. A test sets
 * the library's answer or arms an exception, makes the call, then checks the return value, the
 * logged arguments or the reference counts. Answers and exceptions are kept by operation name in
 * that shared instance, so they must be set before the call they are meant for.
 */
#include "addin/conduviaInterface.h"
#include "app/QmlSession.h"
#include "conduvia/IRouteBOMMgr.h"
#include "conduvia/conduviaCalls.h"
#include "support/hostFixture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
// A host object handed out by the host API under an id.
class hostObject_c final : public IDispatch {
public:
    // Clears the output before looking at the requested interface, so a refused one leaves null
    // and no added reference. A successful call adds one reference that the caller has to release;
    // the tests count on this to notice a reference that was not given back.
    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    // Reaching zero does not delete the object, because the fixture's unique_ptr owns it. The
    // count can therefore still be read after the code under test has released its references.
    ULONG Release() override { return --refs; }
    HRESULT GetTypeInfoCount(unsigned* c) override {
        if (c) *c = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(unsigned, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const wchar_t**, unsigned, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, unsigned*) override {
        return E_NOTIMPL;
    }
    ULONG refs = 1;
};

class conduviaBridge : public hostFixture {
protected:
    void SetUp() override {
        hostFixture::SetUp();
        startHost();
        // The instance outlives a single test: LibraryResultsAreMappedNotDropped leaves answers of
        // 7 behind, and LibraryExceptionsStopAtTheBridgeAsFailure would then get 0 where it
        // expects a success.
        conduviaCalls_c::get().clear();
    }
    void TearDown() override {
        // The objects registered with the session are owned by m_objects, which is destroyed with
        // the fixture after TearDown. They have to be unregistered first, or the session would be
        // left with dangling pointers.
        QmlSession_c::get()->clearApiObjects();
        hostFixture::TearDown();
    }
    // Registers a host object under an id of the host API.
    hostObject_c* hostObject(int64_t id) {
        m_objects.push_back(std::make_unique<hostObject_c>());
        QmlSession_c::get()->registerApiObject(id, m_objects.back().get());
        return m_objects.back().get();
    }
    static void answer(const std::string& op, int value) { conduviaCalls_c::get().setAnswer(op, value); }

    conduviaInterface_c* bridge = theConduviaInterface();
    std::vector<std::unique_ptr<hostObject_c>> m_objects;
};
}  // namespace

TEST_F(conduviaBridge, ConnectsOncePerConnectedStateAndHandsTheHostFirst) {
    bridge->DisConnectToQM();  // not connected: the library is not asked
    bridge->ConnectToQM(1);
    bridge->ConnectToQM(0);
    // One logged connect for two calls: the second, with 0, is ignored because the bridge is
    // already connected, so the line still ends in the 1 of the first call.
    EXPECT_EQ(logCount("conduvia IConduvia::ConnectToQM"), 1);
    EXPECT_TRUE(logged("conduvia IConduvia::ConnectToQM object 0 1"));
    EXPECT_TRUE(bridge->isConnected());

    bridge->DisConnectToQM();
    bridge->DisConnectToQM();
    EXPECT_EQ(logCount("conduvia IConduvia::DisConnectToQM"), 1);
    EXPECT_FALSE(bridge->isConnected());

    bridge->ConnectToQM(0);
    EXPECT_EQ(logCount("conduvia IConduvia::ConnectToQM"), 2);
    EXPECT_TRUE(logged("conduvia IConduvia::ConnectToQM object 0 0"));
}

TEST_F(conduviaBridge, MergesBuildTheirPathsFromFolderAndName) {
    struct row_s {
        bool component;
        int flag;
        std::string line;
    };
    // Each line lists the three paths handed to the library and then the flag. With flag 1 the
    // component merge turns C:\One\a.xml into C:\One\a-comlib.xml and passes the second path
    // twice. With flag 0 it passes the second path as the first two and D:\Two\c-backup.BAK as the
    // third. The cable merge builds C:\One\a-cablib.xml and repeats the second path for both
    // flags.
    const row_s rows[] = {
        {true, 1,
         "conduvia CConvertorCreator::MergeComponentLibrary C:\\One\\a-comlib.xml D:\\Two\\c.xml D:\\Two\\c.xml 1"},
        {true, 0,
         "conduvia CConvertorCreator::MergeComponentLibrary D:\\Two\\c.xml D:\\Two\\c.xml D:\\Two\\c-backup.BAK 0"},
        {false, 1,
         "conduvia CConvertorCreator::MergeCableLibrary C:\\One\\a-cablib.xml D:\\Two\\c.xml D:\\Two\\c.xml 1"},
        {false, 0,
         "conduvia CConvertorCreator::MergeCableLibrary C:\\One\\a-cablib.xml D:\\Two\\c.xml D:\\Two\\c.xml 0"},
    };
    for (const auto& r : rows) {
        log().clear();
        // Blanks around the paths are not part of them.
        CComBSTR first(L"  C:\\One\\a.xml "), second(L"D:\\Two\\c.xml  ");
        int done = r.component ? bridge->MergeComponentLibrary(first, second, r.flag)
                               : bridge->MergeCableLibrary(first, second, r.flag);
        EXPECT_EQ(done, 1) << r.line;
        EXPECT_EQ(log().lines(), std::vector<std::string>{r.line});
    }
}

// The converter and the bill-of-materials manager answer 0 when done; the
// bridge answers 1 for that and 0 for anything else instead of claiming success.
TEST_F(conduviaBridge, LibraryResultsAreMappedNotDropped) {
    writeAssembly(L"C:\\plant\\plant.qmlasm", {});
    ASSERT_NE(open(L"C:\\plant\\plant.qmlasm"), nullptr);
    struct row_s {
        std::string op;
        std::function<int()> call;
        std::string line;
    };
    const row_s rows[] = {
        {"CConvertorCreator::Convert", [&] { return bridge->ConvertLibrary(CComBSTR(L"C:\\lib\\cables.xml")); },
         "conduvia CConvertorCreator::Convert C:\\lib\\cables.xml"},
        {"CConvertorCreator::MergeComponentLibrary",
         [&] { return bridge->MergeComponentLibrary(CComBSTR(L"C:\\a.xml"), CComBSTR(L"C:\\c.xml"), 1); }, ""},
        {"CConvertorCreator::MergeCableLibrary",
         [&] { return bridge->MergeCableLibrary(CComBSTR(L"C:\\a.xml"), CComBSTR(L"C:\\c.xml"), 0); }, ""},
        {"IRouteBOMMgr::Op3", [&] { return bridge->RouteBOMMgrOp3(); }, "conduvia IRouteBOMMgr::Op3 object object"},
        {"IRouteBOMMgr::Op7",
         [&] { return bridge->RouteBOMMgrOp7(CComBSTR(L"bom"), 1, 2, 3, CComBSTR(L"C:\\out.txt")); },
         "conduvia IRouteBOMMgr::Op7 bom 1 2 3 C:\\out.txt"},
    };
    for (const auto& r : rows) {
        // Just 0 counts as done: 0 gives 1, while 1, -1 and 7 give 0. Returning the library's
        // number unchanged would turn a failure of 1 into a success.
        for (int libraryAnswer : {0, 1, -1, 7}) {
            log().clear();
            answer(r.op, libraryAnswer);
            EXPECT_EQ(r.call(), libraryAnswer == 0 ? 1 : 0) << r.op << " answering " << libraryAnswer;
        }
        // The log is cleared for each answer, so this looks at the call made with 7 and shows that
        // a failing call still passes its arguments. The merge rows leave the line empty because
        // the path test above covers theirs.
        if (!r.line.empty()) { EXPECT_TRUE(logged(r.line)) << log().text(); }
    }
    // The host interface reaches the library before the operations that need it.
    log().clear();
    bridge->ConvertLibrary(CComBSTR(L"C:\\x.xml"));
    EXPECT_EQ(log().lines().front(), "conduvia CUtilityProxy::SetQM object");
}

TEST_F(conduviaBridge, IsometricLaunchesAnswerZeroEvenWhenTheDrawingIsMade) {
    // Both answers give 0 to the caller, so the result of a launch cannot tell whether a drawing
    // was made. The counts below add up over the two rounds because the log is not cleared between
    // them.
    for (int libraryAnswer : {1, 0}) {
        answer("IConduvia::LaunchPipingIsoMetricDrawing", libraryAnswer);
        answer("IConduvia::LaunchTubingIsoMetricDrawing", libraryAnswer);
        EXPECT_EQ(bridge->LaunchPipingIsoMetricDrawing(), 0);
        EXPECT_EQ(bridge->LaunchTubingIsoMetricDrawing(), 0);
    }
    EXPECT_EQ(logCount("conduvia IConduvia::LaunchPipingIsoMetricDrawing object"), 2);
    EXPECT_EQ(logCount("conduvia IConduvia::LaunchTubingIsoMetricDrawing object"), 2);
}

TEST_F(conduviaBridge, FilterByRouteBomKeepsThePassingIdsInOrder) {
    hostObject_c* five = hostObject(5);
    hostObject_c* seven = hostObject(7);
    GetRouteBOMMgr()->setFilterAnswer(five, false);

    hostObject(0);                         // 0 names no object, whatever the host holds under it
    // Traced: 0 is dropped without asking the library, 5 is asked about and refused, 9 finds no
    // object, and 7 is asked about and kept because no refusal was set for it. That leaves {7} and
    // two Op15 calls.
    std::vector<int64_t> ids{0, 5, 9, 7};  // 9 is unknown to the host
    bridge->FilterByRouteBOM(ids, 42);
    EXPECT_EQ(ids, std::vector<int64_t>{7});
    EXPECT_EQ(logCount("conduvia IRouteBOMMgr::Op15 object 42"), 2);
    // The objects the host API handed out are given back.
    EXPECT_EQ(five->refs, 2u);
    EXPECT_EQ(seven->refs, 2u);

    std::vector<int64_t> none;
    bridge->FilterByRouteBOM(none, 42);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(logCount("conduvia IRouteBOMMgr::Op15"), 2);
}

TEST_F(conduviaBridge, LibraryExceptionsStopAtTheBridgeAsFailure) {
    std::vector<long> loops{3, 4};
    // Gives GetNotToFlattenLoopSegmentIDs two entries to return, so its row yields 0 when the
    // exception is caught and 2 on the repeated call.
    bridge->SetNotToFlattenLoops(loops);
    struct row_s {
        std::string armed;
        std::string operation;
        std::function<int()> call;
    };
    const row_s rows[] = {
        {"CConvertorCreator::Convert", "ConvertLibrary",
         [&] { return bridge->ConvertLibrary(CComBSTR(L"C:\\x.xml")); }},
        {"CConvertorCreator::MergeComponentLibrary", "MergeComponentLibrary",
         [&] { return bridge->MergeComponentLibrary(CComBSTR(L"C:\\a.xml"), CComBSTR(L"C:\\c.xml"), 1); }},
        {"RibbonCableProxy::CreateRibbonCable", "CreateRibbonCable",
         [&] { return bridge->CreateRibbonCable(CComBSTR(L"ribbon"), 0.02, true, 4, false, 0); }},
        {"CUtilityProxy::SetQM", "RouteBOMMgrOp3", [&] { return bridge->RouteBOMMgrOp3(); }},
        {"QMAutoLayout::xsetRouteGridSpacing", "xsetRouteGridSpacing",
         [&] { return bridge->xsetRouteGridSpacing(0.1, 0.1); }},
        {"QMAutoLayout::GetNotToFlattenLoopSegmentIDs", "GetNotToFlattenLoopSegmentIDs",
         [&] { return static_cast<int>(bridge->GetNotToFlattenLoopSegmentIDs().size()); }},
        {"IRouteBOMMgr::Op13", "RouteBOMMgrOp13", [&] { return bridge->RouteBOMMgrOp13(); }},
    };
    for (const auto& r : rows) {
        // The exception is raised by the library call in armed, while the log names the bridge
        // operation. For RouteBOMMgrOp3 it is the preparing SetQM call that fails, and the
        // operation must still answer 0.
        conduviaCalls_c::get().throwOnNextCall(r.armed);
        int result = -1;
        EXPECT_NO_THROW(result = r.call()) << r.operation;
        EXPECT_EQ(result, 0) << r.operation;
        EXPECT_TRUE(logged("route-function call failed " + r.operation)) << r.operation;
        // The failure was one call's: the next one goes through.
        EXPECT_NE(r.call(), 0) << r.operation;
    }
}

TEST_F(conduviaBridge, FailedConnectStaysUnconnectedAndFailedFilterKeepsTheList) {
    conduviaCalls_c::get().throwOnNextCall("IConduvia::ConnectToQM");
    EXPECT_NO_THROW(bridge->ConnectToQM(0));
    EXPECT_TRUE(logged("route-function call failed ConnectToQM"));
    EXPECT_FALSE(bridge->isConnected());
    bridge->ConnectToQM(0);
    EXPECT_TRUE(bridge->isConnected());
    EXPECT_EQ(logCount("conduvia IConduvia::ConnectToQM"), 2);

    hostObject_c* five = hostObject(5);
    hostObject(7);
    conduviaCalls_c::get().throwOnNextCall("IRouteBOMMgr::Op15");
    std::vector<int64_t> ids{5, 7};
    EXPECT_NO_THROW(bridge->FilterByRouteBOM(ids, 1));
    // The exception comes during the filtering, yet the list keeps both ids: a failed filter must
    // not hand back a half-filtered list. The reference taken on the object for 5 has to be
    // released on this path as well.
    EXPECT_EQ(ids, (std::vector<int64_t>{5, 7}));
    EXPECT_TRUE(logged("route-function call failed FilterByRouteBOM"));
    EXPECT_EQ(five->refs, 2u);
}

TEST_F(conduviaBridge, EngineKeepsWhatItIsGivenUntilReset) {
    // By-value lists reach the engine as copies; the caller's own stay as they were.
    std::vector<long> loops{3, 4};
    bridge->SetNotToFlattenLoops(loops);
    EXPECT_EQ(loops, (std::vector<long>{3, 4}));
    EXPECT_EQ(bridge->GetNotToFlattenLoopSegmentIDs(), loops);

    std::vector<double> first{0, 0, 1, 0}, second{1, 0, 1, 2};
    EXPECT_EQ(bridge->addFlatRouteSegment(first, {0.5}, {1}), 1);
    EXPECT_EQ(bridge->addFlatRouteSegment(second, {}, {2, 3}), 1);
    std::vector<double> points;
    std::vector<int> constraints;
    EXPECT_EQ(bridge->getOutputPoints(points), 1);
    EXPECT_EQ(points, (std::vector<double>{0, 0, 1, 0, 1, 0, 1, 2}));
    bridge->getOutputConstraints(constraints);
    EXPECT_EQ(constraints, (std::vector<int>{1, 2, 3}));

    std::map<long, std::vector<std::pair<long, long>>> segs{{11, {{1, 2}}}, {12, {{3, 4}, {5, 6}}}};
    std::map<long, std::vector<std::pair<long, long>>> pts{{11, {{7, 8}}}};
    bridge->SetSketchSegmtIdnPointIdByRouteSegmentId(segs, pts);
    std::vector<std::pair<long, long>> got;
    EXPECT_EQ(bridge->GetSketchSegmtIdByRouteSegmentId(12, got), 1);
    EXPECT_EQ(got, segs[12]);
    EXPECT_EQ(bridge->GetSketchPointIdByRouteSegmentId(11, got), 1);
    EXPECT_EQ(got, pts[11]);
    EXPECT_EQ(bridge->GetSketchPointIdByRouteSegmentId(12, got), 0);

    // Form-board tools: the engine remembers values and the checked tool.
    bridge->SetEditFlattenInputParameterToDVE(4, 25.0);
    double value = 0;
    bridge->GetEditingParametersFromDVE(4, value);
    EXPECT_EQ(value, 25.0);
    bridge->OnButtonClickEvent(6, true);
    EXPECT_EQ(bridge->GetActiveButtonFromDVE(), 6);

    bridge->ResetAutoLayout();
    EXPECT_TRUE(bridge->GetNotToFlattenLoopSegmentIDs().empty());
    // points still holds the eight numbers read earlier, so this also shows that the getter
    // replaces the caller's contents instead of adding to them.
    bridge->getOutputPoints(points);
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(bridge->GetSketchSegmtIdByRouteSegmentId(12, got), 0);
    EXPECT_EQ(bridge->GetActiveButtonFromDVE(), 0);
}

TEST_F(conduviaBridge, LayoutCallsPassHostFirstAndTheBridgedObject) {
    hostObject_c* group = hostObject(77);
    EXPECT_EQ(bridge->LayoutGroup(2, {11, 12}, 5, 6, true, 3, false, L"harness", true, 77), 1);
    EXPECT_TRUE(logged("conduvia QMAutoLayout::LayoutGroup object 2 [11,12] 5 6 1 3 0 harness 1 object"))
        << log().text();
    EXPECT_EQ(group->refs, 2u);  // the bridged object was given back
    // Id 99 is not registered, so the last argument is logged as null. The double blank in the
    // expected line is the empty text between its neighbours.
    bridge->LayoutGroup(2, {13}, 0, 0, false, 0, false, L"", false, 99);
    EXPECT_TRUE(logged("conduvia QMAutoLayout::LayoutGroup object 2 [13] 0 0 0 0 0  0 null"));
    std::vector<long> ids;
    bridge->getRouteSegIDsVector(ids);
    EXPECT_EQ(ids, (std::vector<long>{11, 12, 13}));

    // The output object sits between the last two flags; it is not passed on.
    answer("QMAutoLayout::StartAutoLayout2", 5);
    EXPECT_EQ(bridge->StartAutoLayout2(1, true, 2, false, L"route", {1}, {2, 3}, true, false, L"out"), 5);
    EXPECT_TRUE(logged("conduvia QMAutoLayout::StartAutoLayout2 object 1 1 2 0 route [1] [2,3] 1 0 out"));
}
