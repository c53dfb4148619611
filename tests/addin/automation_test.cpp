/*
 * Drives the routing add-in's automation object the way a host does: by name through IDispatch,
 * through its dual interface and through the module's exported help callback. The expected ids
 * follow from kCommandMethods and stateMethodOf, which together rebuild the order of the object's
 * dispatch map. Each test starts the add-in first, because the fixture's helpers take the object
 * from the host's list of add-ins. Effects are observed in the fixture's log, in returned variants
 * and, for the module state, by a probe among the document's command targets. Tests that run
 * commands clear the message queue of what was posted.
 */
#include "addin/IRoutingAddinObject.h"
#include "addin/routingCallbackNames.h"
#include "afx/CCmdTarget.h"
#include "app/CAmApp.h"
#include "app/hostApplication.h"
#include "support/hostFixture.h"
#include "ui/uiModelDoc.h"
#include "win/messageQueue.h"
#include "win/moduleLoader.h"

#include <algorithm>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

namespace {
// The command methods in dispatch-map order; each is followed in the map by
// its state method.
const wchar_t* const kCommandMethods[] = {
    L"OnPipingToolbar",
    L"OnTubingToolbar",
    L"OnElectricalToolbar",
    L"OnUserDefinedRouteToolbar",
    L"OnRoutingToolsToolbar",
    L"OnPipingRouteGuide",
    L"OnCreatePipingRtbyDragDrop",
    L"OnCreatePipingRtOnFly",
    L"OnAddFitting",
    L"OnEndPipingRtOnFly",
    L"OnAddSlope",
    L"OnWeldGap",
    L"OnEditExistingPipingRt",
    L"OnPipingRtProperties",
    L"OnDeriveSpool",
    L"OnIsoDrawPipe",
    L"OnCreatePipingRtbyPnID",
    L"OnFlexTubingRouteGuide",
    L"OnCreateFlexTubingRtbyDragDrop",
    L"OnCreateFlexTubingRtOnFly",
    L"OnStandardTube",
    L"OnEndFlexTubingRtOnFly",
    L"OnEditExistingFlexTubingRt",
    L"OnFlexTubingRtProperties",
    L"OnDeriveSpoolTube",
    L"OnIsoDrawTube",
    L"OnElecRouteGuide",
    L"OnCreateElecRtbyFromToImport",
    L"OnCreateElecRtbyDragDrop",
    L"OnCreateElecRtOnFly",
    L"OnStandardCable",
    L"OnReimportFromToLst",
    L"OnInsertConnector",
    L"OnEndElecRtOnFly",
    L"OnAddBends",
    L"OnAddSplice",
    L"OnElecRtEditWire",
    L"OnElecRtEditConnector",
    L"OnEditExistingElecRt",
    L"OnElecRtProperties",
    L"OnElectricalAttributes",
    L"OnEndViewCreation",
    L"OnRouteFlatten",
    L"OnEditFlattenRoute",
    L"OnIsoDrawElectrical",
    L"OnReUseRoute",
    L"OnShowHideFlattenRouteItems",
    L"OnWizardFromTo",
    L"OnWzdComponentLibrary",
    L"OnWzdCableWireLibrary",
    L"OnImportElectricalCabData",
    L"OnImportElectricalCompData",
    L"OnOpenCableWireLibrary",
    L"OnOpenComponentLibrary",
    L"OnHarnessCommandsSection",
    L"OnCreateUserdefinedRtbyDragDrop",
    L"OnCreateUserdefinedRtOnFly",
    L"OnAddUserdefinedFitting",
    L"OnEndUserdefinedRtOnFly",
    L"OnEditExistingUserdefinedRt",
    L"OnUserdefinedRtProperties",
    L"OnCreateSimpleRt",
    L"OnLaunchCompWiz",
    L"OnConnectionPoint",
    L"OnRoutePoint",
    L"OnViewEditCPointParams",
    L"OnAutoRoute",
    L"OnShowGuidelines",
    L"OnAddCovering",
    L"OnAddFixedLengthCovering",
    L"OnRotateClip",
    L"OnRotateThrough",
    L"OnUnhookFrom",
    L"OnChngRouteDia",
    L"OnRepairRoute",
    L"OnSplitRoute",
    L"OnFixedLengthRoute",
    L"OnShowHideFixedLengthRouteManipulators",
    L"OnHilightRouteFixedDia",
    L"OnLaunchRoutingOptions",
};

// The tube command is the one exception to adding Update to the command's name; a test below
// checks that the regular form of it is unknown.
std::wstring stateMethodOf(const std::wstring& command) {
    return command == L"OnStandardTube" ? L"OnCreateStandardTubeUpdate" : command + L"Update";
}

std::wstring upper(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towupper(c));
    return s;
}
std::wstring lower(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

class automation : public hostFixture {
protected:
    // Takes the first add-in in the list, so startAddin has to have run. The pointer is borrowed:
    // no reference is added, and a test releases it only to balance a reference that it obtained
    // itself.
    IDispatch* addinDispatch() { return am_GetApp()->hostApplication()->addins().front().object; }
    DISPID idOf(IDispatch* disp, const std::wstring& name, HRESULT* hr = nullptr) {
        const wchar_t* names[1] = {name.c_str()};
        // 0 is neither a position in the map, which starts at 1, nor DISPID_UNKNOWN, which is -1.
        // A call that left the id unwritten would therefore match no expected value.
        DISPID id = 0;
        HRESULT r = disp->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
        if (hr) *hr = r;
        return id;
    }
    void openAssembly() {
        // The route assembly is written before the plant assembly that names it as a component, so
        // that the reference can be found when the plant is opened.
        writeRouteAssembly(L"C:\\plant\\pipe1.qmlasm", 2);
        writeAssembly(L"C:\\plant\\plant.qmlasm", {{"pipe1-1", "pipe1.qmlasm"}});
        open(L"C:\\plant\\plant.qmlasm");
    }
    // QueryInterface hands out a counted reference, which the calling test has to release. On
    // failure the pointer stays null, so callers assert on it before use.
    IRoutingAddinObject* dualInterface() {
        void* p = nullptr;
        EXPECT_EQ(addinDispatch()->QueryInterface(IID_IRoutingAddinObject, &p), S_OK);
        return static_cast<IRoutingAddinObject*>(p);
    }
    // Answer of the help callback through Invoke, -1 when the call failed.
    int callbackThroughInvoke(int type, int id) {
        // The array follows the order of the callback's parameters, type first, and not the
        // last-to-first order of a raw DISPPARAMS. Numbers and a null pointer own nothing, so no
        // VariantClear is needed.
        VARIANT args[3];
        for (VARIANT& a : args) VariantInit(&a);
        args[0].vt = VT_I4;
        args[0].lVal = type;
        args[1].vt = VT_I4;
        args[1].lVal = id;
        args[2].vt = VT_DISPATCH;
        args[2].pdispVal = nullptr;
        CComVariant r;
        HRESULT hr = am_GetApp()->hostApplication()->callAddin(L"appCallbackFunction", &r, args, 3);
        if (FAILED(hr) || r.vt != VT_BOOL) return -1;
        // VARIANT_TRUE is -1, the same number this helper uses for a failed call, so a true answer
        // is turned into 1.
        return r.boolVal ? 1 : 0;
    }
};

// Records the module state that a command runs in.
class moduleStateProbe_c : public CCmdTarget {
public:
    int OnCmdMsg(unsigned id) override {
        // 58288 is the command that the last test causes with OnIsoDrawPipe. Other ids get 0 and
        // leave the record alone, so seen stays empty unless that command arrives.
        if (id != 58288) return 0;
        seen = AfxGetModuleState()->name;
        return 1;
    }
    std::string seen;
};
}  // namespace

TEST_F(automation, EveryDispatchNameResolvesByPositionInAnyCaseAndRuns) {
    ASSERT_EQ(startAddin(), 20000000);
    IDispatch* disp = addinDispatch();

    // The help callback stands first in the map, ahead of the command pairs, which shifts commands
    // to odd indexes and their state methods to even ones.
    std::vector<std::wstring> names{L"appCallbackFunction"};
    for (const wchar_t* c : kCommandMethods) {
        names.push_back(c);
        names.push_back(stateMethodOf(c));
    }
    // One callback and 80 pairs: 1 + 2 * 80 = 161. A command added to or dropped from the list
    // shows here before the positions below are compared.
    ASSERT_EQ(names.size(), 161u);

    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(std::string(names[i].begin(), names[i].end()));
        HRESULT hr = E_FAIL;
        // Ids count from 1 in map order. OnPipingToolbar at index 1 has id 2 and its state method
        // id 3; OnAutoRoute, the 67th command, is at index 133 and has id 134.
        EXPECT_EQ(idOf(disp, names[i], &hr), static_cast<DISPID>(i + 1));
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(idOf(disp, upper(names[i])), static_cast<DISPID>(i + 1));
        EXPECT_EQ(idOf(disp, lower(names[i])), static_cast<DISPID>(i + 1));
        if (i == 0) continue;  // the callback takes arguments: its own test

        CComVariant r;
        EXPECT_EQ(am_GetApp()->hostApplication()->callAddin(names[i].c_str(), &r), S_OK);
        // Commands may be posted rather than run at once; emptying the queue keeps them from
        // piling up over the loop.
        messageQueue_c::get().clear();
        // Odd indexes are commands, even ones state methods, as the callback occupies index 0.
        if (i % 2 == 1) {
            EXPECT_EQ(r.vt, VT_EMPTY);  // command method: no result
        } else {
            ASSERT_EQ(r.vt, VT_I4);
            EXPECT_TRUE(r.lVal == 0 || r.lVal == 1 || r.lVal == 3) << r.lVal;
        }
    }
}

TEST_F(automation, UnknownNamesFailWithoutRunningAnything) {
    ASSERT_EQ(startAddin(), 20000000);
    IDispatch* disp = addinDispatch();
    // The tube pair's state method is not the command name with Update.
    for (const wchar_t* name : {L"OnStandardTubeUpdate", L"OnNoSuchCommand", L"OnAutoRouteUpdat", L""}) {
        // Cleared for each name, so that lines from the start of the add-in or from an earlier
        // name cannot fail the check for an empty log.
        log().clear();
        // Starts as success, so the check below passes only when the lookup really reports the
        // unknown name.
        HRESULT hr = S_OK;
        EXPECT_EQ(idOf(disp, name, &hr), DISPID_UNKNOWN);
        EXPECT_EQ(hr, DISP_E_UNKNOWNNAME);
        CComVariant r;
        EXPECT_EQ(am_GetApp()->hostApplication()->callAddin(name, &r), DISP_E_UNKNOWNNAME);
        EXPECT_EQ(r.vt, VT_EMPTY);
        EXPECT_TRUE(log().lines().empty()) << log().text();
    }
    HRESULT hr = S_OK;
    // Shows that the tube's state method exists under its own name, so the failure above comes
    // from the name and not from a missing method.
    EXPECT_NE(idOf(disp, L"OnCreateStandardTubeUpdate", &hr), DISPID_UNKNOWN);
    EXPECT_EQ(hr, S_OK);
}

TEST_F(automation, EveryCommandItemNamesTwoMethodsOfTheObject) {
    ASSERT_EQ(startAddin(), 20000000);
    IDispatch* disp = addinDispatch();
    // Fewer items than the 80 command methods: the table need not name every method, but each name
    // in it must exist on the object.
    ASSERT_EQ(g_routingCallbackNameCount, 72);
    std::set<int> keys;
    for (const routingCallbackName_s& e : g_routingCallbackNames) {
        std::wstring s = e.names;
        SCOPED_TRACE(e.key);
        // insert answers false in second for a key already in the set, so a repeated key fails
        // here. Repeated method names are allowed, as the end of this test shows.
        EXPECT_TRUE(keys.insert(e.key).second);
        // An item holds the command and its state method joined by an at sign, such as
        // OnAutoRoute@OnAutoRouteUpdate, and is cut there into the two names.
        size_t at = s.rfind(L'@');
        ASSERT_NE(at, std::wstring::npos);
        std::wstring command = s.substr(0, at), state = s.substr(at + 1);
        EXPECT_EQ(state, stateMethodOf(command));
        HRESULT hr = E_FAIL;
        DISPID commandId = idOf(disp, command, &hr);
        EXPECT_EQ(hr, S_OK);
        DISPID stateId = idOf(disp, state, &hr);
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(stateId, commandId + 1);  // the pair stands together in the map
    }
    // Answers an empty string for a key that is not in the table, which cannot equal any of the
    // names expected below.
    auto namesOf = [](int key) -> std::wstring {
        for (const routingCallbackName_s& e : g_routingCallbackNames)
            if (e.key == key) return e.names;
        return L"";
    };
    // Reached by name only: no group has an item for these keys.
    EXPECT_EQ(namesOf(43641), L"OnCreatePipingRtbyPnID@OnCreatePipingRtbyPnIDUpdate");
    EXPECT_EQ(namesOf(43537), L"OnCreateSimpleRt@OnCreateSimpleRtUpdate");
    EXPECT_EQ(namesOf(43638), L"OnStandardTube@OnCreateStandardTubeUpdate");
    // One pair under two keys.
    EXPECT_EQ(namesOf(43649), namesOf(43637));
    EXPECT_EQ(namesOf(43631), namesOf(43616));
}

TEST_F(automation, HelpCallbackAnswersAlikeThroughInvokeAndTheExport) {
    ASSERT_EQ(startAddin(), 20000000);
    using callback_t = int (*)(int, int, void*);
    // GetModuleHandleW finds only a module that is already loaded, so this has to follow
    // startAddin. It adds no reference, and there is nothing to free.
    auto exported =
        reinterpret_cast<callback_t>(GetProcAddress(GetModuleHandleW(L"qmlrtadd"), "OnAppCallbackFunction"));
    ASSERT_NE(exported, nullptr);

    struct row_s {
        int type, id, answer, helpContext;  // -1: no help shown
    };
    // Type 1 answers 1 for the two ids that type 2 shows with contexts of their own, and 0 for
    // 43802, for which type 2 shows context 65536. In these rows only type 2 brings up help; types
    // 0, 3 and 4 just answer.
    const row_s rows[] = {
        {1, 24722, 1, -1},    {1, 20669, 1, -1}, {1, 43802, 0, -1}, {2, 24722, 1, 109162}, {2, 20669, 1, 109153},
        {2, 43802, 1, 65536}, {3, 24722, 0, -1}, {4, 43802, 1, -1}, {0, 20669, 0, -1},
    };
    for (const row_s& r : rows) {
        SCOPED_TRACE(std::to_string(r.type) + " " + std::to_string(r.id));
        // Road 0 goes through Invoke and road 1 calls the export directly. The log is emptied for
        // each, so help shown on the first road cannot satisfy the check on the second.
        for (int road = 0; road < 2; ++road) {
            log().clear();
            int answer = road == 0 ? callbackThroughInvoke(r.type, r.id) : exported(r.type, r.id, nullptr);
            EXPECT_EQ(answer, r.answer);
            if (r.helpContext < 0) EXPECT_EQ(logCount("help shown"), 0);
            else
                EXPECT_TRUE(logged("help shown WhatsNew.chm context " + std::to_string(r.helpContext))) << log().text();
        }
    }
}

TEST_F(automation, DualInterfaceRunsTheMethodsAndForwardsToTheObject) {
    openAssembly();
    ASSERT_EQ(startAddin(), 20000000);
    IDispatch* disp = addinDispatch();
    IRoutingAddinObject* dual = dualInterface();
    ASSERT_NE(dual, nullptr);

    // One object behind both faces: shared reference count and identity.
    ULONG n = dual->AddRef();
    EXPECT_EQ(disp->AddRef(), n + 1);
    disp->Release();
    dual->Release();
    void* asDispatch = nullptr;
    ASSERT_EQ(dual->QueryInterface(IID_IDispatch, &asDispatch), S_OK);
    EXPECT_EQ(asDispatch, static_cast<void*>(disp));
    // Gives back the reference that QueryInterface added. It may go through disp because the
    // pointers have just been compared as equal.
    disp->Release();

    // Names and calls go to the object's own dispatch map.
    EXPECT_EQ(idOf(dual, L"onautoroute"), idOf(disp, L"OnAutoRoute"));
    // Starts at a value that is not expected, so the 0 below must have been written by the call.
    unsigned count = 99;
    EXPECT_EQ(dual->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);

    // A state method through the table runs and hands its state to nobody;
    // through Invoke the state comes back as VT_I4.
    EXPECT_EQ(dual->OnAutoRouteUpdate(), S_OK);
    DISPID stateId = idOf(dual, L"OnAutoRouteUpdate");
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    CComVariant r;
    EXPECT_EQ(dual->Invoke(stateId, IID_NULL, 0, DISPATCH_METHOD, &none, &r, nullptr, nullptr), S_OK);
    EXPECT_EQ(r.vt, VT_I4);

    // Emptied so that the posted commands looked for next can only come from the calls made here.
    log().clear();
    EXPECT_EQ(dual->OnAutoRoute(), S_OK);
    EXPECT_TRUE(logged("command posted 43802")) << log().text();
    EXPECT_EQ(dual->OnReimportFromToLst(), S_OK);
    EXPECT_TRUE(logged("command posted 24722")) << log().text();
    EXPECT_EQ(dual->appCallbackFunction(2, 20669, nullptr), S_OK);
    EXPECT_TRUE(logged("help shown WhatsNew.chm context 109153"));
    messageQueue_c::get().clear();

    // Every slot answers S_OK.
#define QML_TEST_CALL_SLOT(name) EXPECT_EQ(dual->name(), S_OK) << #name;
    // The macro list expands into one call and one check per method, with the method's name added
    // to a failure. A method that joins the list is covered without a change here.
    QML_ROUTING_ADDIN_DUAL_METHODS(QML_TEST_CALL_SLOT)
#undef QML_TEST_CALL_SLOT
    messageQueue_c::get().clear();
    dual->Release();
}

TEST_F(automation, DualInterfaceEntriesRunInTheAddinsModuleState) {
    openAssembly();
    ASSERT_EQ(startAddin(), 20000000);
    // The document opened by openAssembly; commands sent by the add-in reach the targets
    // registered on it.
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    ASSERT_NE(doc, nullptr);
    IRoutingAddinObject* dual = dualInterface();
    ASSERT_NE(dual, nullptr);
    // Ahead of any other command target of the document.
    moduleStateProbe_c probe;
    // A copy of the list, since the loop below takes the targets out of the document while walking
    // over them. They go back in the same order, behind the probe.
    std::vector<CCmdTarget*> others = doc->commandTargets();
    for (CCmdTarget* t : others) doc->removeCommandTarget(t);
    doc->addCommandTarget(&probe);
    for (CCmdTarget* t : others) doc->addCommandTarget(t);

    std::string before = AfxGetModuleState()->name;
    EXPECT_EQ(dual->OnIsoDrawPipe(), S_OK);  // sent: runs before the call returns
    // An empty string here would mean that the command did not reach the probe, the host's name
    // that the entry did not switch to the add-in's state.
    EXPECT_EQ(probe.seen, "qmlrtadd");
    // The switch has to be undone when the call returns, or the host would carry on in the
    // add-in's module state.
    EXPECT_EQ(AfxGetModuleState()->name, before);
    dual->Release();
    // The probe lives on this test's stack, so the document must let go of it before the test
    // returns.
    doc->removeCommandTarget(&probe);
}
