#pragma once
#include "afx/CObject.h"

#include <vector>

class moBaseRouteProperty_c;
class moFabricatedRoute_c;
class moPropertySketchMap_c;

// One fixed length of a route: a length that one route segment, or a group
// of segments together, must keep. Its kind tells how it is shown: 0 one
// callout for the whole record, 1 one per segment, 2 both.
class QMLAPI rtFixedLengthData_c : public CObject {
    DECLARE_DYNAMIC(rtFixedLengthData_c)
public:
    rtFixedLengthData_c(double length, int id, int kind) : m_length(length), m_id(id), m_kind(kind) {}

    double getLength() const { return m_length; }
    int getId() const { return m_id; }
    int getKind() const { return m_kind; }
    // The record's route segments, by segment id, in order.
    const std::vector<unsigned>& getSegmentIds() const { return m_segments; }
    void addSegmentId(unsigned id) { m_segments.push_back(id); }
    // The route properties of its segments, in order (those the map has);
    // their number.
    int getAllRtSegProperties(const moPropertySketchMap_c* map, std::vector<moBaseRouteProperty_c*>* out) const;
    // Undoes the record's fixed length in the route: its segments' route
    // properties that belong to it lose their fixed length and the record
    // id. Non-zero when done (0 without a property map); the int is the
    // host's.
    int removeFixedLength(moFabricatedRoute_c* route, int);

private:
    double m_length;
    int m_id;
    int m_kind;
    std::vector<unsigned> m_segments;
};
