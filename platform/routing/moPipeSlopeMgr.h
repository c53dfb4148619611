#pragma once
#include "afx/CObject.h"
#include "sketch/sgPointHandle.h"

#include <map>
#include <memory>

class moComponent_c;
class sgLineHandle;

// Slope details of a sloped route line: where a pipe on it penetrates
// another part of the route (none when it does not).
struct moPipeSlopeDetails_s {
    double slope = 0.0;  // rise over run
    std::unique_ptr<sgPointHandle> penetration;
    moComponent_c* penetrated = nullptr;
    void deletePenetrationPoint() {
        penetration.reset();
        penetrated = nullptr;
    }
};

// The slopes of a route's lines.
class QMLAPI moPipeSlopeMgr_c : public CObject {
    DECLARE_DYNAMIC(moPipeSlopeMgr_c)
public:
    void setSlope(int lineIndex, double slope) { m_details[lineIndex].slope = slope; }
    // A line split off a sloped line keeps its slope.
    void setSplitLine(int lineIndex) { m_split[lineIndex] = 1; }
    int hasSlope(const sgLineHandle* line) const;
    int isSlopeSplitLine(const sgLineHandle* line) const;
    // A line that shares an end point with a sloped line (not itself sloped).
    int isAttachedToSlopedLine(const sgLineHandle* line) const;
    // The details of the line; with create 1 they are made when missing.
    // Null when the line has none.
    moPipeSlopeDetails_s* getPipeSlopeDetails(const sgLineHandle* line, int create);

private:
    std::map<int, moPipeSlopeDetails_s> m_details;
    std::map<int, int> m_split;
};
