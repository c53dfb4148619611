/*
 * Declares the abstract interface through which callers reach a route-function library without
 * linking to its implementation. The implementer publishes an object with
 * QmlSession_c::setQmlConduvia, and callers fetch it with QmlConduvia(), which gives null until
 * then. Input travels by value or const reference, while most results come back through non-const
 * reference parameters beside an int.
 */
#pragma once
#include "afx/CString.h"
#include "com/variant.h"
#include "qmlexport.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct IDispatch;

// The host session's route-function interface: what the routing libraries may
// ask of the outside route-function library. The add-in implements it and
// publishes it with QmlSession_c::setQmlConduvia.
class QMLAPI QmlConduvia_c {
public:
    virtual ~QmlConduvia_c();

    // A class that leaves out one of the pure functions from here on stays abstract and cannot be
    // created. Their order fixes the slots of the virtual table, so callers and implementer must
    // be built from the same order.
    virtual int isAvailable() = 0;
    virtual void DisConnectToQM() = 0;
    virtual void ResetAutoLayout() = 0;
    virtual int xsetRouteGridSpacing(double x, double y) = 0;
    virtual int setComponentMap(const std::map<long, std::wstring>& components) = 0;
    virtual int setInlineComponentMap(const std::map<long, std::wstring>& components) = 0;
    virtual int getOutputPoints(std::vector<double>& points) = 0;
    virtual int getOutputConstraints(std::vector<int>& constraints) = 0;
    virtual int getRouteSegIDsVector(std::vector<long>& ids) = 0;
    // One route segment can answer with several pairs. Both halves of a pair are long, so the
    // compiler does not notice when they are swapped.
    virtual int GetSketchPointIdByRouteSegmentId(long routeSegId, std::vector<std::pair<long, long>>& pointIds) = 0;
    virtual int getRouteSegmentIDs(std::vector<long>& ids) = 0;
    virtual int GetSketchLineIdByRouteSegmentId(long routeSegId, std::vector<std::pair<long, long>>& lineIds) = 0;
    virtual int GetSketchSegmtIdByRouteSegmentId(long routeSegId, std::vector<std::pair<long, long>>& segIds) = 0;
    // The points are copied for the call, so the implementer may change its own copy; the other
    // two lists stay the caller's.
    virtual int addFlatRouteSegment(std::vector<double> points, const std::vector<double>& values,
                                    const std::vector<int>& constraints) = 0;
    virtual int Get2DpointForConnector(std::map<std::wstring, long>& connectors) = 0;
    virtual int Get2DSketchPointIdBy3DSketchPointId(std::pair<long, long> point3d, std::pair<long, long>& point2d) = 0;
    virtual int Get3DSketchPointIdBy2DSketchPointId(long routeSegId, std::pair<long, long> point2d,
                                                    std::pair<long, long>& point3d) = 0;
    virtual void emptyHookA() = 0;
    virtual void emptyHookB() = 0;
    // The third flag is an int here but a bool in StartAutoLayout, and the two id lists have the
    // same type, so swapped arguments still compile.
    virtual int StartAutoLayout2(int kind, bool a, int b, bool c, const CString& name, const std::vector<long>& ids,
                                 const std::vector<long>& otherIds, bool d, bool e, const CString& text) = 0;
    virtual int StartAutoLayout(int kind, bool a, bool b, bool c, const CString& text) = 0;
    virtual int GetMultiPinConnectorLocByName(const CString& name, std::vector<double>& location,
                                              std::vector<double>& direction) = 0;
    // Both maps have the same type: segment ids go first, point ids second.
    virtual void SetSketchSegmtIdnPointIdByRouteSegmentId(
        const std::map<long, std::vector<std::pair<long, long>>>& segIds,
        const std::map<long, std::vector<std::pair<long, long>>>& pointIds) = 0;
    virtual int LayoutGroup(int kind, const std::vector<long>& ids, long a, long b, bool c, int d, bool e,
                            const CString& text, bool f, int64_t hostObject) = 0;
    // The first ten parameters are those of LayoutGroup in the same order; the three maps follow.
    virtual int SelectiveUpdateLayoutGroup(int kind, const std::vector<long>& ids, long a, long b, bool c, int d,
                                           bool e, const CString& text, bool f, int64_t hostObject,
                                           const std::map<long, std::pair<long, long>>& pairs,
                                           const std::map<long, std::vector<double>>& values,
                                           const std::map<long, std::set<long>>& sets) = 0;
    virtual int UpdateGroup(int kind, const std::vector<long>& ids, const std::vector<long>& added,
                            const std::vector<long>& removed, bool c, int d, bool e, const CString& text, bool f,
                            int64_t hostObject) = 0;
    virtual int DeleteGroup(const std::vector<long>& ids, IDispatch* object) = 0;
    virtual int GetActiveButtonFromDVE() = 0;
    virtual void SetEditFlattenInputParameterToDVE(int toolId, double value) = 0;
    virtual void GetEditingParametersFromDVE(int toolId, double& value) = 0;
    virtual void OnButtonClickEvent(int toolId, bool checked) = 0;
    virtual int LaunchFormBoardEditToolPage() = 0;
    // Copying the outer vector copies only the double pointers. The numbers stay the caller's and
    // must live for as long as the implementer reads them, and no length comes with a pointer.
    virtual void SetFlattenedPreviewData(std::vector<std::pair<long, std::vector<double*>>> data) = 0;
    // The map is returned by value across a library boundary, so both sides need the same C++
    // runtime and container layout.
    virtual std::map<int, std::vector<long>> GetRouteSegmentsInLoop() = 0;
    virtual std::vector<long> GetNotToFlattenLoopSegmentIDs() = 0;
    virtual int RouteBOMMgrOp3() = 0;
    // A CComBSTR passed by value is a copy freed when the call ends, so an implementer must copy
    // the text it wants to keep.
    virtual int CreateRibbonCable(CComBSTR name, double width, bool a, long b, bool c, long d) = 0;
    virtual int MergeComponentLibrary(CComBSTR firstPath, CComBSTR secondPath, int flag) = 0;
    virtual int MergeCableLibrary(CComBSTR firstPath, CComBSTR secondPath, int flag) = 0;
    virtual int ConvertLibrary(CComBSTR path) = 0;
    virtual void ConnectToQM(int flag) = 0;
    virtual int RouteBOMMgrOp7(CComBSTR first, int a, int b, int c, CComBSTR second) = 0;
    virtual int LaunchPipingIsoMetricDrawing() = 0;
    virtual int LaunchTubingIsoMetricDrawing() = 0;
    virtual int RunTestClass() = 0;
    virtual int GetAnnotationVisibility(std::map<long, long>& visibility) = 0;
    virtual int GetFanoutToRsegmentMap(std::map<std::wstring, std::vector<long>>& fanouts) = 0;
    virtual int GetRootSegment(long& root) = 0;
    virtual int RouteBOMMgrOp13() = 0;
    virtual void FilterByRouteBOM(std::vector<int64_t>& ids, int64_t value) = 0;
    virtual int RouteBOMMgrOp11() = 0;
    virtual int RouteBOMMgrOp12() = 0;
    virtual int RouteBOMMgrOp14(bool a, bool b, bool c, int64_t value) = 0;
    // The wires come in a multimap, where one key may occur several times; read them with
    // equal_range.
    virtual void GetDiscreteBundleIDInformation(std::map<long, std::map<long, long>>& bundles,
                                                std::multimap<long, long>& wires) = 0;
    virtual void SetNotToFlattenLoops(std::vector<long> ids) = 0;
};
