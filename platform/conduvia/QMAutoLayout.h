#pragma once
#include "app/hostInterfaces.h"
#include "qmlexport.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Stand-in of the route-function library's auto-layout engine of flattened
// routes. How the real engine lays a route out is not this system's; this
// one keeps what it is given and hands it back where a getter asks.
class QMLAPI QMAutoLayout {
public:
    using idPairs_t = std::vector<std::pair<long, long>>;

    QMAutoLayout() = default;
    ~QMAutoLayout() = default;

    void reset();
    int xsetRouteGridSpacing(double x, double y);
    int setComponentMap(const std::map<long, std::wstring>& components);
    int setInlineComponentMap(const std::map<long, std::wstring>& components);
    // The points and constraints of the flat segments added so far.
    int getOutputPoints(std::vector<double>& points);
    int getOutputConstraints(std::vector<int>& constraints);
    // The route segment ids of the groups laid out so far.
    int getRouteSegIDsVector(std::vector<long>& ids);
    // Route segment ids known to the sketch maps.
    int getRouteSegmentIDs(std::vector<long>& ids);
    int GetSketchPointIdByRouteSegmentId(long routeSegId, idPairs_t& pointIds);
    int GetSketchLineIdByRouteSegmentId(long routeSegId, idPairs_t& lineIds);
    int GetSketchSegmtIdByRouteSegmentId(long routeSegId, idPairs_t& segIds);
    int addFlatRouteSegment(std::vector<double> points, const std::vector<double>& values,
                            const std::vector<int>& constraints);
    // Connector name to its route segment id, from the component maps.
    int Get2DpointForConnector(std::map<std::wstring, long>& connectors);
    int Get2DSketchPointIdBy3DSketchPointId(std::pair<long, long> point3d, std::pair<long, long>& point2d);
    int Get3DSketchPointIdBy2DSketchPointId(long routeSegId, std::pair<long, long> point2d,
                                            std::pair<long, long>& point3d);
    int StartAutoLayout2(IQmlHost* host, int kind, bool a, int b, bool c, const std::wstring& name,
                         const std::vector<long>& ids, const std::vector<long>& otherIds, bool d, IDispatch** output,
                         bool e, const std::wstring& text);
    // Kind 1 lays a harness out flat (QMHarnessLayout): the harness is what
    // addFlatRouteSegment was given, one record a route segment with the
    // points {segment id, from point, to point} and the values {3D length};
    // afterwards getOutputPoints answers {segment id, x1, y1, x2, y2} for
    // each segment. Other kinds are the engine's and change nothing here.
    static constexpr int kHarnessLayout = 1;
    int StartAutoLayout(IQmlHost* host, int kind, bool a, bool b, IDispatch** output, bool c, const std::wstring& text);
    int GetMultiPinConnectorLocByName(const std::wstring& name, std::vector<double>& location,
                                      std::vector<double>& direction);
    void SetSketchSegmtIdnPointIdByRouteSegmentId(const std::map<long, idPairs_t>& segIds,
                                                  const std::map<long, idPairs_t>& pointIds);
    int LayoutGroup(IQmlHost* host, int kind, const std::vector<long>& ids, long a, long b, bool c, int d, bool e,
                    const std::wstring& text, bool f, IDispatch* object);
    int SelectiveUpdateLayoutGroup(IQmlHost* host, int kind, const std::vector<long>& ids, long a, long b, bool c,
                                   int d, bool e, const std::wstring& text, bool f, IDispatch* object,
                                   const std::map<long, std::pair<long, long>>& pairs,
                                   const std::map<long, std::vector<double>>& values,
                                   const std::map<long, std::set<long>>& sets);
    int UpdateGroup(IQmlHost* host, int kind, const std::vector<long>& ids, const std::vector<long>& added,
                    const std::vector<long>& removed, bool c, int d, bool e, const std::wstring& text, bool f,
                    IDispatch* object);
    int DeleteGroup(const std::vector<long>& ids, IDispatch* object);
    // The tool last clicked on, 0 when it was unchecked; with the modifier
    // 60 checked, 56 and 57 answer 62 and 63 (60 alone answers 60).
    int GetActiveButtonFromDVE();
    void SetEditFlattenInputParameterToDVE(int toolId, double value);
    // The value last set for the tool; unchanged when none was.
    void GetEditingParametersFromDVE(int toolId, double& value);
    void OnButtonClickEvent(int toolId, bool checked);
    int LaunchFormBoardEditToolPage();
    void SetFlattenedPreviewData(std::vector<std::pair<long, std::vector<double*>>> data);
    std::map<int, std::vector<long>> GetRouteSegmentsInLoop();
    std::vector<long> GetNotToFlattenLoopSegmentIDs();
    // The session's record of which segments show their note.
    int GetAnnotationVisibility(std::map<long, long>& visibility);
    int GetFanoutToRsegmentMap(std::map<std::wstring, std::vector<long>>& fanouts);
    // The first route segment id known to the sketch maps, else 0.
    int GetRootSegment(long& root);
    void GetDiscreteBundleIDInformation(std::map<long, std::map<long, long>>& bundles,
                                        std::multimap<long, long>& wires);
    void SetNotToFlattenLoops(std::vector<long> ids);

private:
    void layOutHarness();
    double m_gridX = 0, m_gridY = 0;
    std::map<long, std::wstring> m_components;
    std::map<long, std::wstring> m_inlineComponents;
    std::vector<double> m_points;
    std::vector<double> m_values;
    std::vector<int> m_constraints;
    std::map<long, idPairs_t> m_segIds;
    std::map<long, idPairs_t> m_pointIds;
    std::set<long> m_laidOut;
    std::map<int, double> m_toolValues;
    int m_activeTool = 0;
    std::vector<std::pair<long, std::vector<double*>>> m_preview;
    std::vector<long> m_notToFlatten;
    int m_with60 = 0;
};
