/*
 * Implements the QmlConduvia_c interface with one QMAutoLayout engine held as a member and a flag
 * for the library connection. Layout and query operations all act on that same engine, so what one
 * call changes in it is there for the next. Answers come back through the return value or are
 * written into reference parameters, and an int operation whose library call throws returns 0.
 * Connecting is a step of its own, done by ConnectToQM and undone by DisConnectToQM. Code
 * elsewhere reaches the shared object through theConduviaInterface.
 */
#pragma once
#include "app/QmlConduvia.h"
#include "app/hostInterfaces.h"
#include "conduvia/QMAutoLayout.h"

// The route-function interface over the outside route-function library. It
// holds no routing logic: it picks the library entry of each operation, orders
// and converts the arguments and shapes the answer. Nothing the library throws
// leaves an operation: the operation logs "route-function call failed <name>"
// and reports failure instead.
class conduviaInterface_c : public QmlConduvia_c {
public:
    // Starts unconnected; nothing here calls ConnectToQM, so the caller has to do that.
    conduviaInterface_c() = default;
    // Does not call DisConnectToQM, so a connection must be ended explicitly before the object
    // goes.
    ~conduviaInterface_c() override = default;
    // A copy would carry a second engine and a second connection flag for the one library
    // connection.
    conduviaInterface_c(const conduviaInterface_c&) = delete;
    conduviaInterface_c& operator=(const conduviaInterface_c&) = delete;

    int isAvailable() override;
    void DisConnectToQM() override;
    void ResetAutoLayout() override;
    int xsetRouteGridSpacing(double x, double y) override;
    int setComponentMap(const std::map<long, std::wstring>& components) override;
    int setInlineComponentMap(const std::map<long, std::wstring>& components) override;
    int getOutputPoints(std::vector<double>& points) override;
    int getOutputConstraints(std::vector<int>& constraints) override;
    int getRouteSegIDsVector(std::vector<long>& ids) override;
    int GetSketchPointIdByRouteSegmentId(long routeSegId, std::vector<std::pair<long, long>>& pointIds) override;
    int getRouteSegmentIDs(std::vector<long>& ids) override;
    int GetSketchLineIdByRouteSegmentId(long routeSegId, std::vector<std::pair<long, long>>& lineIds) override;
    int GetSketchSegmtIdByRouteSegmentId(long routeSegId, std::vector<std::pair<long, long>>& segIds) override;
    // points is by value: the bridge owns this copy and frees it before returning, so the caller's
    // vector is not affected.
    int addFlatRouteSegment(std::vector<double> points, const std::vector<double>& values,
                            const std::vector<int>& constraints) override;
    int Get2DpointForConnector(std::map<std::wstring, long>& connectors) override;
    int Get2DSketchPointIdBy3DSketchPointId(std::pair<long, long> point3d, std::pair<long, long>& point2d) override;
    int Get3DSketchPointIdBy2DSketchPointId(long routeSegId, std::pair<long, long> point2d,
                                            std::pair<long, long>& point3d) override;
    void emptyHookA() override;
    void emptyHookB() override;
    int StartAutoLayout2(int kind, bool a, int b, bool c, const CString& name, const std::vector<long>& ids,
                         const std::vector<long>& otherIds, bool d, bool e, const CString& text) override;
    int StartAutoLayout(int kind, bool a, bool b, bool c, const CString& text) override;
    int GetMultiPinConnectorLocByName(const CString& name, std::vector<double>& location,
                                      std::vector<double>& direction) override;
    void SetSketchSegmtIdnPointIdByRouteSegmentId(
        const std::map<long, std::vector<std::pair<long, long>>>& segIds,
        const std::map<long, std::vector<std::pair<long, long>>>& pointIds) override;
    // hostObject is a numeric handle, not a pointer. It is turned into an interface for the length
    // of the call, so the caller has no reference to manage.
    int LayoutGroup(int kind, const std::vector<long>& ids, long a, long b, bool c, int d, bool e, const CString& text,
                    bool f, int64_t hostObject) override;
    int SelectiveUpdateLayoutGroup(int kind, const std::vector<long>& ids, long a, long b, bool c, int d, bool e,
                                   const CString& text, bool f, int64_t hostObject,
                                   const std::map<long, std::pair<long, long>>& pairs,
                                   const std::map<long, std::vector<double>>& values,
                                   const std::map<long, std::set<long>>& sets) override;
    int UpdateGroup(int kind, const std::vector<long>& ids, const std::vector<long>& added,
                    const std::vector<long>& removed, bool c, int d, bool e, const CString& text, bool f,
                    int64_t hostObject) override;
    // Takes the interface itself, unlike the group operations above, and leaves its reference
    // count to the caller.
    int DeleteGroup(const std::vector<long>& ids, IDispatch* object) override;
    int GetActiveButtonFromDVE() override;
    void SetEditFlattenInputParameterToDVE(int toolId, double value) override;
    void GetEditingParametersFromDVE(int toolId, double& value) override;
    void OnButtonClickEvent(int toolId, bool checked) override;
    int LaunchFormBoardEditToolPage() override;
    // The outer containers are the bridge's copy, but the double pointers still lead to the
    // caller's numbers, which must stay valid while the engine uses them.
    void SetFlattenedPreviewData(std::vector<std::pair<long, std::vector<double*>>> data) override;
    std::map<int, std::vector<long>> GetRouteSegmentsInLoop() override;
    std::vector<long> GetNotToFlattenLoopSegmentIDs() override;
    int RouteBOMMgrOp3() override;
    int CreateRibbonCable(CComBSTR name, double width, bool a, long b, bool c, long d) override;
    // flag chooses between two argument sets, not just an option: nonzero merges a file derived
    // from firstPath, zero works on secondPath alone with a backup path beside it.
    int MergeComponentLibrary(CComBSTR firstPath, CComBSTR secondPath, int flag) override;
    int MergeCableLibrary(CComBSTR firstPath, CComBSTR secondPath, int flag) override;
    int ConvertLibrary(CComBSTR path) override;
    void ConnectToQM(int flag) override;
    int RouteBOMMgrOp7(CComBSTR first, int a, int b, int c, CComBSTR second) override;
    // Returns 0 whether or not the drawing could be launched; the same holds for the tubing
    // drawing and RunTestClass.
    int LaunchPipingIsoMetricDrawing() override;
    int LaunchTubingIsoMetricDrawing() override;
    int RunTestClass() override;
    int GetAnnotationVisibility(std::map<long, long>& visibility) override;
    int GetFanoutToRsegmentMap(std::map<std::wstring, std::vector<long>>& fanouts) override;
    int GetRootSegment(long& root) override;
    int RouteBOMMgrOp13() override;
    // Works in place: ids goes in as the candidates and comes out as the accepted ones. If the
    // check throws midway, the list is unchanged.
    void FilterByRouteBOM(std::vector<int64_t>& ids, int64_t value) override;
    int RouteBOMMgrOp11() override;
    int RouteBOMMgrOp12() override;
    int RouteBOMMgrOp14(bool a, bool b, bool c, int64_t value) override;
    void GetDiscreteBundleIDInformation(std::map<long, std::map<long, long>>& bundles,
                                        std::multimap<long, long>& wires) override;
    void SetNotToFlattenLoops(std::vector<long> ids) override;

    // Tells what the last successful connect or disconnect left behind; the library itself is not
    // asked.
    bool isConnected() const { return m_connected != 0; }

private:
    // The host application's IQmlHost face (borrowed: it lives as long as the host).
    IQmlHost* getHostApi() const;
    // Hands the host interface to the library for its next call.
    void setQM() const;

    // Held by value, so it lives exactly as long as the bridge and needs no null test before use.
    QMAutoLayout m_engine;
    // Either 0 or 1, and changed only after the matching library call has returned, so a throw
    // leaves the previous state standing.
    unsigned char m_connected = 0;
};

// The add-in's one bridge object.
conduviaInterface_c* theConduviaInterface();
