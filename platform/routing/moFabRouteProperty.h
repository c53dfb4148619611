#pragma once
#include "routing/BendsAndElbowsSpec.h"
#include "routing/moBaseRouteProperty.h"
#include "sketch/sgArcHandle.h"

#include <vector>

class moModel_c;
class sgEntHandle;

// An arc of a segment that is to be given elbows: what it gets and the arc.
struct ArcToElbowsSpec {
    BendsAndElbowsSpec spec;
    sgArcHandle arc;
};

// The route property of a piping or tubing segment, with what the elbow
// step reads of it: its bends-and-elbows table, the routing
// component model it was made with, the formed-bend warning and the
// segment's bend setting.
class QMLAPI moFabRouteProperty_c : public moBaseRouteProperty_c {
    DECLARE_DYNAMIC(moFabRouteProperty_c)
public:
    moFabRouteProperty_c() = default;

    // Mode 1: the bends-and-elbows table is in force. 1 when the segment has one.
    int getBendsAndElbowsSpec(int* mode, std::vector<BendsAndElbowsSpec>* entries) const;
    void setBendsAndElbowsSpec(int mode, const std::vector<BendsAndElbowsSpec>& entries);
    // The arc is a formed bend of this segment.
    int isFormBendSegment(const sgEntHandle* arc) const;
    // 1 when the segment's arcs are bent into its pipe rather than given
    // elbows: formed bends, or a bend setting above 0 (the int is the
    // host's and not used).
    int arcsAreBends(int) const { return isFormBend() || m_bendSetting > 0.0 ? 1 : 0; }
    // Arcs recorded to be given elbows, one record per arc (a later record
    // of the same arc takes the place of the earlier).
    void addArcToArcHandleToElbowsMap(const ArcToElbowsSpec& rec);
    const std::vector<ArcToElbowsSpec>& getArcToElbows() const { return m_arcsToElbows; }
    // The file of the model the segment's routing component was made from;
    // empty until set.
    const CString& getRoutingComponentModel() const { return m_routingComponent; }
    void setRoutingComponentModel(const moModel_c* model);
    // 1: choosing a formed bend for the segment must be confirmed first.
    int getFormedBendWarning() const { return m_formedBendWarning; }
    void setFormedBendWarning(int w) { m_formedBendWarning = w; }
    // The segment's bend setting (above 0: its arcs are meant as formed
    // bends).
    double getBendSetting() const { return m_bendSetting; }
    void setBendSetting(double v) { m_bendSetting = v; }

private:
    int m_specMode = 0;
    int m_hasSpec = 0;
    std::vector<BendsAndElbowsSpec> m_spec;
    CString m_routingComponent;
    int m_formedBendWarning = 0;
    double m_bendSetting = 0.0;
    std::vector<ArcToElbowsSpec> m_arcsToElbows;
};
