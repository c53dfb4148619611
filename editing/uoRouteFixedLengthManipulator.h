#pragma once
#include "ui/uoCalloutManipulator.h"

#include <vector>

class moBaseRouteProperty_c;
class moFabricatedRoute_c;
class uiAssemblyDoc_c;
class uiRtFixedLengthCallouts_c;
class uiSelectionMan_c;

// A callout of a fixed length titled "Route segment length": one route
// segment (labelled with its number, showing its length) or a whole
// fixed-length record (a group callout, labelled with all its segment
// numbers, showing the record's length). Clicks go to its proxy, which
// selects the segments.
class QMLAPI uoRouteFixedLengthManipulator_c : public uoCalloutManipulator_c {
    DECLARE_DYNAMIC(uoRouteFixedLengthManipulator_c)
public:
    uoRouteFixedLengthManipulator_c(uiModelDoc_c* top, moBaseRouteProperty_c* property, int recordId,
                                    const CString& label, const CString& lengthText, const mgPoint_c& location);
    int getManipulatorType() const override { return uoManipulatorFixedLength; }
    // The callout's stored location.
    int getALocationToCache(mgPoint_c* out) const;

    // The route segment id of its property (-1 for a group callout) and the
    // record id.
    int getRouteSegmentId() const { return m_segmentId; }
    int getRecordId() const { return m_recordId; }
    // The single segment's route property (null for a group callout).
    moBaseRouteProperty_c* getSegmentProperty() const { return m_property; }
    // The segment ids of a label, read from the right: what follows its last
    // ":" and the character after it, split at ","; an id that does not
    // parse reads as 0.
    static std::vector<int> labelSegmentIds(const CString& label);
    std::vector<int> labelSegmentIds() const { return labelSegmentIds(getLabel()); }
    // Puts the target on the segments and shows the length: a segment
    // callout its segment's length, a group callout the length given, or the
    // record's length when that is 0. A group callout's target lies at 90 %
    // of the parameter of the spline point of the last listed segment that
    // has a spline. 0 when the top document, its route or the route's
    // property map is missing.
    int updateTargetPointAndLength(double length);
    // The route of the top document's edit target, else of its active route
    // document; null without one.
    static moFabricatedRoute_c* routeOfTop(uiAssemblyDoc_c* top);

    // The set of the route document that made it (it frees the callout),
    // and the selection showing it (null once let go).
    void setOwner(uiRtFixedLengthCallouts_c* owner) { m_owner = owner; }
    uiRtFixedLengthCallouts_c* getOwner() const { return m_owner; }
    void setSelection(uiSelectionMan_c* selection) { m_selection = selection; }
    uiSelectionMan_c* getSelection() const { return m_selection; }
    void detachFromSelection() override { m_selection = nullptr; }
    // The callout refers to the document closing: it goes with it.
    void selectionClosing() override;

private:
    int m_segmentId;
    int m_recordId;
    moBaseRouteProperty_c* m_property;             // not owned
    uiRtFixedLengthCallouts_c* m_owner = nullptr;  // owns the callout
    uiSelectionMan_c* m_selection = nullptr;
};
