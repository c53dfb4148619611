#pragma once
#include "ui/uoCalloutManipulator.h"

#include <vector>

class moBaseRouteProperty_c;

// A callout of a fixed length: one route segment (labelled with its number,
// showing its length) or a whole fixed-length record (labelled with all its
// segment numbers, showing the record's length).
class QMLAPI uoRouteFixedLengthManipulator_c : public uoCalloutManipulator_c {
    DECLARE_DYNAMIC(uoRouteFixedLengthManipulator_c)
public:
    uoRouteFixedLengthManipulator_c(uiModelDoc_c* top, moBaseRouteProperty_c* property, int recordId,
                                    const CString& label, const CString& lengthText, const mgPoint_c& location);
    int getManipulatorType() const override { return uoManipulatorFixedLength; }

    // The route segment id of its property (-1 without one) and the record id.
    int getRouteSegmentId() const { return m_segmentId; }
    int getRecordId() const { return m_recordId; }
    // The segment ids read back from the label: after its last ":" and one
    // more character, split at ",".
    std::vector<int> labelSegmentIds() const;
    // Shows the segment's own length (a manipulator of one segment) or the
    // given length, and moves the target onto the segments.
    void updateTargetPointAndLength(double length);

private:
    int m_segmentId;
    int m_recordId;
};
