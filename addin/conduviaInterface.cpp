/*
 * Forwards route-function calls to the outside routing library and turns its answers into the int,
 * void or container results the interface promises. Operations that reach the library run as a
 * lambda inside guarded or guardedVoid, which supply the failure value and the log line. Layout
 * and query operations go to the one m_engine and so share its state, while bill-of-materials
 * operations fetch the manager anew on each call and library conversions use static functions.
 * Some of these call setQM first, so that the library holds the host interface before the work
 * starts. COM references gained on the way are put in a heldRef_s, and m_connected keeps a connect
 * or disconnect from being done twice.
 */
#include "addin/conduviaInterface.h"
#include "app/CAmApp.h"
#include "app/QmlSession.h"
#include "app/appApiBridge.h"
#include "app/suFullPath.h"
#include "conduvia/CConvertorCreator.h"
#include "conduvia/CUtilityProxy.h"
#include "conduvia/IConduvia.h"
#include "conduvia/IRouteBOMMgr.h"
#include "conduvia/RibbonCableProxy.h"
#include "conduvia/TestClass.h"
#include "log/hostLog.h"

#include <string>
#include <utility>

namespace {
// One object with static storage: theConduviaInterface hands out its address, so callers must
// never delete it.
conduviaInterface_c g_bridge;

// Whatever the outside library throws stops here: an exception must not
// unwind into the host's message loop.
void logFailure(const char* op) {
    hostLogLine(std::string("route-function call failed ") + op);
}

// Gives back the result of f, or failed when f throws. R is deduced from failed alone, so passing
// 0 makes the result an int whatever f returns, and the container queries pass an empty map or
// vector instead. An answer that happens to equal failed looks the same to the caller as a throw;
// only the log line tells them apart.
template <class R, class F> R guarded(const char* op, R failed, F&& f) {
    try {
        return f();
    } catch (...) {
        logFailure(op);
        return failed;
    }
}

// The form for operations without an answer: after a throw the log line is the sole trace, and the
// caller goes on as if the call had returned.
template <class F> void guardedVoid(const char* op, F&& f) {
    try {
        f();
    } catch (...) { logFailure(op); }
}

// One reference held for a scope, released however the scope is left.
template <class T> struct heldRef_s {
    // Adopts the reference and does not call AddRef. A pointer that is merely borrowed needs an
    // AddRef before it is put in here, as setQM does, or the count drops one too far.
    explicit heldRef_s(T* q = nullptr) : p(q) {}
    ~heldRef_s() {
        if (p) p->Release();
    }
    // A copy would release the same reference a second time.
    heldRef_s(const heldRef_s&) = delete;
    heldRef_s& operator=(const heldRef_s&) = delete;
    T* p;
};

// The converter and the bill-of-materials manager answer 0 when done.
int doneWhenZero(int libraryResult) {
    // Turns the library's convention round to the interface's: 0 becomes 1, and another code such
    // as 5 or -1 becomes 0, so the particular error code is lost here.
    return libraryResult == 0 ? 1 : 0;
}

// Works on a copy, so the caller's string keeps its blanks: "  C:\lib\parts.xml " gives
// "C:\lib\parts.xml".
std::wstring trimmed(const CComBSTR& s) {
    CString c(s.str());
    c.Trim();
    return c.str();
}

// "<folder>\<name without extension><suffix>" of a path.
std::wstring besidePath(const std::wstring& path, const wchar_t* suffix) {
    // With the suffix "-comlib.xml", "C:\lib\parts.xls" becomes "C:\lib\parts-comlib.xml": the old
    // extension is dropped and the suffix has to bring its own.
    suFullPath_c p{CString(path)};
    return (p.getDirectory() + L"\\" + p.getName() + suffix).str();
}

// A by-value container is the bridge's own: emptied and its memory given back.
template <class C> void release(C& c) {
    // clear() would keep the capacity. Swapping with a temporary hands the buffer to that
    // temporary, which frees it at the end of the statement.
    C().swap(c);
}
}  // namespace

conduviaInterface_c* theConduviaInterface() {
    return &g_bridge;
}

// Asks the application's automation object for IQmlHost on each call, nothing being cached. Gives
// null when there is no automation object, when the query fails or when it yields no pointer.
// Callers must not Release the result, because the reference gained by the query has already been
// given back.
IQmlHost* conduviaInterface_c::getHostApi() const {
    IQmlApp* app = am_GetApp()->automation();
    void* host = nullptr;
    if (!app || FAILED(app->QueryInterface(IID_IQmlHost, &host)) || !host) return nullptr;
    // The host's face lives as long as the host; the bridge only borrows it.
    static_cast<IQmlHost*>(host)->Release();
    return static_cast<IQmlHost*>(host);
}

// Takes a real reference for the length of the SetQM call, since getHostApi returns an uncounted
// pointer, and heldRef_s drops it again on return or throw. Without a host the library is handed
// null.
void conduviaInterface_c::setQM() const {
    IQmlHost* host = getHostApi();
    if (host) host->AddRef();
    heldRef_s<IQmlHost> counted(host);
    CUtilityProxy::SetQM(host);
}

// Answers without consulting the library or m_connected, so 1 does not mean that a connection
// exists.
int conduviaInterface_c::isAvailable() {
    return 1;
}

void conduviaInterface_c::DisConnectToQM() {
    guardedVoid("DisConnectToQM", [&] {
        // Leaves just the lambda; a disconnect without a connection is a quiet no-op.
        if (!m_connected) return;
        IConduvia::DisConnectToQM();
        // Cleared after the library call has returned. If that call throws, the flag stays 1 and a
        // later disconnect tries again.
        m_connected = 0;
    });
}

void conduviaInterface_c::ConnectToQM(int flag) {
    guardedVoid("ConnectToQM", [&] {
        // While connected, a second call does nothing, and its flag argument never reaches the
        // library.
        if (m_connected) return;
        IConduvia::ConnectToQM(getHostApi(), 0, flag);
        // Set last, so a connect that throws leaves the bridge unconnected and can be repeated.
        m_connected = 1;
    });
}

// Resets the engine in place; m_connected is not touched, so the connection state survives.
void conduviaInterface_c::ResetAutoLayout() {
    guardedVoid("ResetAutoLayout", [&] { m_engine.reset(); });
}

// The pattern of the plain engine calls below: the arguments go through unchanged, the engine's
// answer comes back as an int, and a throw becomes 0.
int conduviaInterface_c::xsetRouteGridSpacing(double x, double y) {
    return guarded("xsetRouteGridSpacing", 0, [&] { return m_engine.xsetRouteGridSpacing(x, y); });
}

int conduviaInterface_c::setComponentMap(const std::map<long, std::wstring>& components) {
    return guarded("setComponentMap", 0, [&] { return m_engine.setComponentMap(components); });
}

int conduviaInterface_c::setInlineComponentMap(const std::map<long, std::wstring>& components) {
    return guarded("setInlineComponentMap", 0, [&] { return m_engine.setInlineComponentMap(components); });
}

// The engine writes straight into the caller's vector. After a throw the contents are whatever the
// engine had left there, so the return value has to be looked at first.
int conduviaInterface_c::getOutputPoints(std::vector<double>& points) {
    return guarded("getOutputPoints", 0, [&] { return m_engine.getOutputPoints(points); });
}

int conduviaInterface_c::getOutputConstraints(std::vector<int>& constraints) {
    return guarded("getOutputConstraints", 0, [&] { return m_engine.getOutputConstraints(constraints); });
}

int conduviaInterface_c::getRouteSegIDsVector(std::vector<long>& ids) {
    return guarded("getRouteSegIDsVector", 0, [&] { return m_engine.getRouteSegIDsVector(ids); });
}

int conduviaInterface_c::GetSketchPointIdByRouteSegmentId(long routeSegId,
                                                          std::vector<std::pair<long, long>>& pointIds) {
    return guarded("GetSketchPointIdByRouteSegmentId", 0,
                   [&] { return m_engine.GetSketchPointIdByRouteSegmentId(routeSegId, pointIds); });
}

int conduviaInterface_c::getRouteSegmentIDs(std::vector<long>& ids) {
    return guarded("getRouteSegmentIDs", 0, [&] { return m_engine.getRouteSegmentIDs(ids); });
}

int conduviaInterface_c::GetSketchLineIdByRouteSegmentId(long routeSegId, std::vector<std::pair<long, long>>& lineIds) {
    return guarded("GetSketchLineIdByRouteSegmentId", 0,
                   [&] { return m_engine.GetSketchLineIdByRouteSegmentId(routeSegId, lineIds); });
}

int conduviaInterface_c::GetSketchSegmtIdByRouteSegmentId(long routeSegId, std::vector<std::pair<long, long>>& segIds) {
    return guarded("GetSketchSegmtIdByRouteSegmentId", 0,
                   [&] { return m_engine.GetSketchSegmtIdByRouteSegmentId(routeSegId, segIds); });
}

int conduviaInterface_c::addFlatRouteSegment(std::vector<double> points, const std::vector<double>& values,
                                             const std::vector<int>& constraints) {
    // The lambda captures points by reference, so the result is stored first and the buffer freed
    // afterwards. As guarded swallows a throw, the release is reached on failure too.
    int r =
        guarded("addFlatRouteSegment", 0, [&] { return m_engine.addFlatRouteSegment(points, values, constraints); });
    release(points);
    return r;
}

int conduviaInterface_c::Get2DpointForConnector(std::map<std::wstring, long>& connectors) {
    return guarded("Get2DpointForConnector", 0, [&] { return m_engine.Get2DpointForConnector(connectors); });
}

int conduviaInterface_c::Get2DSketchPointIdBy3DSketchPointId(std::pair<long, long> point3d,
                                                             std::pair<long, long>& point2d) {
    return guarded("Get2DSketchPointIdBy3DSketchPointId", 0,
                   [&] { return m_engine.Get2DSketchPointIdBy3DSketchPointId(point3d, point2d); });
}

int conduviaInterface_c::Get3DSketchPointIdBy2DSketchPointId(long routeSegId, std::pair<long, long> point2d,
                                                             std::pair<long, long>& point3d) {
    return guarded("Get3DSketchPointIdBy2DSketchPointId", 0,
                   [&] { return m_engine.Get3DSketchPointIdBy2DSketchPointId(routeSegId, point2d, point3d); });
}

void conduviaInterface_c::emptyHookA() {}

void conduviaInterface_c::emptyHookB() {}

// Passes the host interface ahead of the caller's arguments. The object the engine hands back
// through output is not passed on to the caller, who gets the number alone.
int conduviaInterface_c::StartAutoLayout2(int kind, bool a, int b, bool c, const CString& name,
                                          const std::vector<long>& ids, const std::vector<long>& otherIds, bool d,
                                          bool e, const CString& text) {
    return guarded("StartAutoLayout2", 0, [&] {
        IDispatch* output = nullptr;
        int r = m_engine.StartAutoLayout2(getHostApi(), kind, a, b, c, name.str(), ids, otherIds, d, &output, e,
                                          text.str());
        // Adopts the engine's output object so that it is released when the lambda returns; a null
        // output is skipped by the destructor.
        heldRef_s<IDispatch> done(output);
        return r;
    });
}

int conduviaInterface_c::StartAutoLayout(int kind, bool a, bool b, bool c, const CString& text) {
    return guarded("StartAutoLayout", 0, [&] {
        IDispatch* output = nullptr;
        int r = m_engine.StartAutoLayout(getHostApi(), kind, a, b, &output, c, text.str());
        // As in StartAutoLayout2, the output object is dropped here and r is what remains of the
        // call.
        heldRef_s<IDispatch> done(output);
        return r;
    });
}

int conduviaInterface_c::GetMultiPinConnectorLocByName(const CString& name, std::vector<double>& location,
                                                       std::vector<double>& direction) {
    return guarded("GetMultiPinConnectorLocByName", 0,
                   [&] { return m_engine.GetMultiPinConnectorLocByName(name.str(), location, direction); });
}

void conduviaInterface_c::SetSketchSegmtIdnPointIdByRouteSegmentId(
    const std::map<long, std::vector<std::pair<long, long>>>& segIds,
    const std::map<long, std::vector<std::pair<long, long>>>& pointIds) {
    guardedVoid("SetSketchSegmtIdnPointIdByRouteSegmentId",
                [&] { m_engine.SetSketchSegmtIdnPointIdByRouteSegmentId(segIds, pointIds); });
}

int conduviaInterface_c::LayoutGroup(int kind, const std::vector<long>& ids, long a, long b, bool c, int d, bool e,
                                     const CString& text, bool f, int64_t hostObject) {
    return guarded("LayoutGroup", 0, [&] {
        // Turns the numeric handle into an interface whose reference belongs to this scope. It
        // must outlive the engine call below, which receives the bare pointer; if the bridge gives
        // null, the engine is called with null.
        heldRef_s<IDispatch> object(appApiBridge_c::getBridge(hostObject));
        return m_engine.LayoutGroup(getHostApi(), kind, ids, a, b, c, d, e, text.str(), f, object.p);
    });
}

int conduviaInterface_c::SelectiveUpdateLayoutGroup(int kind, const std::vector<long>& ids, long a, long b, bool c,
                                                    int d, bool e, const CString& text, bool f, int64_t hostObject,
                                                    const std::map<long, std::pair<long, long>>& pairs,
                                                    const std::map<long, std::vector<double>>& values,
                                                    const std::map<long, std::set<long>>& sets) {
    return guarded("SelectiveUpdateLayoutGroup", 0, [&] {
        // Held until the engine has returned, as in LayoutGroup; pairs, values and sets are the
        // arguments this operation adds.
        heldRef_s<IDispatch> object(appApiBridge_c::getBridge(hostObject));
        return m_engine.SelectiveUpdateLayoutGroup(getHostApi(), kind, ids, a, b, c, d, e, text.str(), f, object.p,
                                                   pairs, values, sets);
    });
}

int conduviaInterface_c::UpdateGroup(int kind, const std::vector<long>& ids, const std::vector<long>& added,
                                     const std::vector<long>& removed, bool c, int d, bool e, const CString& text,
                                     bool f, int64_t hostObject) {
    return guarded("UpdateGroup", 0, [&] {
        heldRef_s<IDispatch> object(appApiBridge_c::getBridge(hostObject));
        return m_engine.UpdateGroup(getHostApi(), kind, ids, added, removed, c, d, e, text.str(), f, object.p);
    });
}

// Here object arrives as an interface, not as a handle. Its reference stays the caller's, so
// nothing is released.
int conduviaInterface_c::DeleteGroup(const std::vector<long>& ids, IDispatch* object) {
    return guarded("DeleteGroup", 0, [&] { return m_engine.DeleteGroup(ids, object); });
}

int conduviaInterface_c::GetActiveButtonFromDVE() {
    return guarded("GetActiveButtonFromDVE", 0, [&] { return m_engine.GetActiveButtonFromDVE(); });
}

void conduviaInterface_c::SetEditFlattenInputParameterToDVE(int toolId, double value) {
    guardedVoid("SetEditFlattenInputParameterToDVE",
                [&] { m_engine.SetEditFlattenInputParameterToDVE(toolId, value); });
}

// There is no result to test, so a caller should give value a sensible start: after a throw it may
// still hold what was passed in.
void conduviaInterface_c::GetEditingParametersFromDVE(int toolId, double& value) {
    guardedVoid("GetEditingParametersFromDVE", [&] { m_engine.GetEditingParametersFromDVE(toolId, value); });
}

void conduviaInterface_c::OnButtonClickEvent(int toolId, bool checked) {
    guardedVoid("OnButtonClickEvent", [&] { m_engine.OnButtonClickEvent(toolId, checked); });
}

int conduviaInterface_c::LaunchFormBoardEditToolPage() {
    return guarded("LaunchFormBoardEditToolPage", 0, [&] { return m_engine.LaunchFormBoardEditToolPage(); });
}

void conduviaInterface_c::SetFlattenedPreviewData(std::vector<std::pair<long, std::vector<double*>>> data) {
    // Moving offers the engine the buffers instead of a copy. The double pointers inside are
    // passed on as they are; neither the move nor the release below frees what they point to.
    guardedVoid("SetFlattenedPreviewData", [&] { m_engine.SetFlattenedPreviewData(std::move(data)); });
    release(data);
}

// A throw yields an empty map, which the caller cannot tell from an answer without loops.
std::map<int, std::vector<long>> conduviaInterface_c::GetRouteSegmentsInLoop() {
    return guarded("GetRouteSegmentsInLoop", std::map<int, std::vector<long>>(),
                   [&] { return m_engine.GetRouteSegmentsInLoop(); });
}

std::vector<long> conduviaInterface_c::GetNotToFlattenLoopSegmentIDs() {
    return guarded("GetNotToFlattenLoopSegmentIDs", std::vector<long>(),
                   [&] { return m_engine.GetNotToFlattenLoopSegmentIDs(); });
}

int conduviaInterface_c::RouteBOMMgrOp3() {
    return guarded("RouteBOMMgrOp3", 0, [&] {
        setQM();
        IQmlHost* host = getHostApi();
        IQmlDoc* docPtr = nullptr;
        // The result code is not looked at; docPtr starts as null, and the null tests below decide
        // how to go on.
        if (host) host->GetActiveDocument(&docPtr);
        heldRef_s<IQmlDoc> doc(docPtr);
        void* model = nullptr;
        if (doc.p) doc.p->QueryInterface(IID_IQmlModelDoc, &model);
        // QueryInterface was asked for exactly this interface, which is what makes the cast from
        // void* valid. Locals are destroyed in reverse order, so modelDoc is released before doc.
        heldRef_s<IQmlModelDoc> modelDoc(static_cast<IQmlModelDoc*>(model));
        IRouteBOMMgr* mgr = GetRouteBOMMgr();
        // Without an open document the manager is still asked, with two null pointers. A missing
        // manager counts as failure, and the manager pointer is not released here.
        return mgr ? doneWhenZero(mgr->Op3(doc.p, modelDoc.p)) : 0;
    });
}

int conduviaInterface_c::CreateRibbonCable(CComBSTR name, double width, bool a, long b, bool c, long d) {
    return guarded("CreateRibbonCable", 0, [&] {
        setQM();
        RibbonCableProxy proxy;
        // The proxy's answer goes back as it is, without doneWhenZero.
        return proxy.CreateRibbonCable(name.str(), width, a, b, c, d);
    });
}

int conduviaInterface_c::MergeComponentLibrary(CComBSTR firstPath, CComBSTR secondPath, int flag) {
    return guarded("MergeComponentLibrary", 0, [&] {
        std::wstring first = trimmed(firstPath), second = trimmed(secondPath);
        int r =
            flag ? CConvertorCreator::MergeComponentLibrary(besidePath(first, L"-comlib.xml"), second, second, true)
                 : CConvertorCreator::MergeComponentLibrary(second, second, besidePath(second, L"-backup.BAK"), false);
        return doneWhenZero(r);
    });
}

int conduviaInterface_c::MergeCableLibrary(CComBSTR firstPath, CComBSTR secondPath, int flag) {
    return guarded("MergeCableLibrary", 0, [&] {
        std::wstring first = trimmed(firstPath), second = trimmed(secondPath);
        // Unlike the component merge, both flag values use the same three paths, and the flag
        // changes the last argument alone.
        return doneWhenZero(
            CConvertorCreator::MergeCableLibrary(besidePath(first, L"-cablib.xml"), second, second, flag != 0));
    });
}

int conduviaInterface_c::ConvertLibrary(CComBSTR path) {
    return guarded("ConvertLibrary", 0, [&] {
        setQM();
        return doneWhenZero(CConvertorCreator::Convert(path.str()));
    });
}

int conduviaInterface_c::RouteBOMMgrOp7(CComBSTR first, int a, int b, int c, CComBSTR second) {
    return guarded("RouteBOMMgrOp7", 0, [&] {
        setQM();
        IRouteBOMMgr* mgr = GetRouteBOMMgr();
        // The c_str() pointers serve for the call only; the strings behind them are gone at the
        // latest when this operation returns.
        return mgr ? doneWhenZero(mgr->Op7(first.str().c_str(), a, b, c, second.str().c_str())) : 0;
    });
}

// The drawing's own outcome is the library's to show; callers get 0.
int conduviaInterface_c::LaunchPipingIsoMetricDrawing() {
    guardedVoid("LaunchPipingIsoMetricDrawing", [&] {
        setQM();
        IConduvia::LaunchPipingIsoMetricDrawing(getHostApi());
    });
    return 0;
}

int conduviaInterface_c::LaunchTubingIsoMetricDrawing() {
    guardedVoid("LaunchTubingIsoMetricDrawing", [&] {
        setQM();
        IConduvia::LaunchTubingIsoMetricDrawing(getHostApi());
    });
    // As with the piping drawing, 0 is returned on success and failure alike and must not be read
    // as the usual failure value.
    return 0;
}

int conduviaInterface_c::RunTestClass() {
    guardedVoid("RunTestClass", [&] {
        // The host goes in through the constructor, so setQM is not called first.
        TestClass test(getHostApi());
        test.execute();
    });
    return 0;
}

int conduviaInterface_c::GetAnnotationVisibility(std::map<long, long>& visibility) {
    return guarded("GetAnnotationVisibility", 0, [&] { return m_engine.GetAnnotationVisibility(visibility); });
}

int conduviaInterface_c::GetFanoutToRsegmentMap(std::map<std::wstring, std::vector<long>>& fanouts) {
    return guarded("GetFanoutToRsegmentMap", 0, [&] { return m_engine.GetFanoutToRsegmentMap(fanouts); });
}

int conduviaInterface_c::GetRootSegment(long& root) {
    return guarded("GetRootSegment", 0, [&] { return m_engine.GetRootSegment(root); });
}

int conduviaInterface_c::RouteBOMMgrOp13() {
    return guarded("RouteBOMMgrOp13", 0, [&] {
        IRouteBOMMgr* mgr = GetRouteBOMMgr();
        // Op11 to Op14 pass the manager's number through without doneWhenZero, so its meaning is
        // the manager's own, except that 0 also stands for a missing manager or a throw.
        return mgr ? mgr->Op13() : 0;
    });
}

// Keeps the ids whose object the manager's Op15 accepts for value, in their old order. With ids 7,
// 0 and 9 where just 9 is accepted, the list becomes {9}: 0 is skipped without a lookup. A
// repeated id is asked and kept each time, and without a manager the list ends up empty.
void conduviaInterface_c::FilterByRouteBOM(std::vector<int64_t>& ids, int64_t value) {
    guardedVoid("FilterByRouteBOM", [&] {
        if (ids.empty()) return;
        IRouteBOMMgr* mgr = GetRouteBOMMgr();
        std::vector<int64_t> passing;
        for (int64_t id : ids) {
            if (!id) continue;
            // Declared inside the loop so that each object's reference is given back before the
            // next id is looked up.
            heldRef_s<IDispatch> object(QmlSession_c::get()->Api(id));
            if (object.p && mgr && mgr->Op15(object.p, value)) passing.push_back(id);
        }
        // Replaced only once every id was asked, so a failure leaves the list whole.
        ids = std::move(passing);
    });
}

int conduviaInterface_c::RouteBOMMgrOp11() {
    return guarded("RouteBOMMgrOp11", 0, [&] {
        IRouteBOMMgr* mgr = GetRouteBOMMgr();
        return mgr ? mgr->Op11() : 0;
    });
}

int conduviaInterface_c::RouteBOMMgrOp12() {
    return guarded("RouteBOMMgrOp12", 0, [&] {
        IRouteBOMMgr* mgr = GetRouteBOMMgr();
        return mgr ? mgr->Op12() : 0;
    });
}

int conduviaInterface_c::RouteBOMMgrOp14(bool a, bool b, bool c, int64_t value) {
    return guarded("RouteBOMMgrOp14", 0, [&] {
        IRouteBOMMgr* mgr = GetRouteBOMMgr();
        return mgr ? mgr->Op14(a, b, c, value) : 0;
    });
}

void conduviaInterface_c::GetDiscreteBundleIDInformation(std::map<long, std::map<long, long>>& bundles,
                                                         std::multimap<long, long>& wires) {
    guardedVoid("GetDiscreteBundleIDInformation", [&] { m_engine.GetDiscreteBundleIDInformation(bundles, wires); });
}

void conduviaInterface_c::SetNotToFlattenLoops(std::vector<long> ids) {
    // ids is passed as an ordinary lvalue, not moved, so the bridge still owns a filled copy that
    // the next line gives back.
    guardedVoid("SetNotToFlattenLoops", [&] { m_engine.SetNotToFlattenLoops(ids); });
    release(ids);
}
