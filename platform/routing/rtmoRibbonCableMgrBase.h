#pragma once
#include "afx/CObject.h"
#include "geom/mgVector.h"
#include "routing/ribbonAxisFrame.h"

#include <map>
#include <set>
#include <unordered_map>

class moFabricatedRoute_c;
class sgEntHandle;
class sgLineHandle;
class sgSplineHandle;

// The ribbon-cable manager of a ribbon route: a frame per ribbon point of
// the route sketch (ribbonAxisFrame_s), laid with an orientation
// construction line that starts at the point and runs along the frame's
// first axis. Each frame set is logged "ribbon frame I" followed by the
// nine axis components (%.10g). The route's property map owns it.
class QMLAPI rtmoRibbonCableMgrBase_c : public CObject {
    DECLARE_DYNAMIC(rtmoRibbonCableMgrBase_c)
public:
    explicit rtmoRibbonCableMgrBase_c(moFabricatedRoute_c* route);
    ~rtmoRibbonCableMgrBase_c() override;
    rtmoRibbonCableMgrBase_c(const rtmoRibbonCableMgrBase_c&) = delete;
    rtmoRibbonCableMgrBase_c& operator=(const rtmoRibbonCableMgrBase_c&) = delete;

    moFabricatedRoute_c* route() const { return m_route; }

    // Before manipulators are built: the frames of points that are gone are
    // dropped. Answers how many frames remain.
    int prepare();
    // The two halves of prepare(), for a caller that walks the orientation
    // lines itself: the frames of points that are gone are dropped; and the
    // frame of a ribbon point, the sketch's one taken (and logged) when it
    // has none yet: 1 and *out filled (when given), else 0.
    // A caller that has just seen points alive may say so (seenAlive answers
    // non-zero for those), and their points are not read again.
    void dropFramesOfGonePoints(int (*seenAlive)(int pointIndex, const void* context) = nullptr,
                                const void* context = nullptr);
    int takeFrame(int pointIndex, ribbonAxisFrame_s* out);
    // The frame of a point: 1 and *out filled when the point has ribbon
    // data, else 0 (*out untouched).
    int getFrame(int pointIndex, ribbonAxisFrame_s* out) const;
    // Takes the frame for the point (logged); 0 for a point that is not a
    // live point of the route sketch. The int is the host's and not used.
    int setFrame(int pointIndex, const ribbonAxisFrame_s& frame, int = 0);
    // Marks (1) or clears (0) a point whose ribbon was twisted by hand; a
    // refresh leaves the frames of marked points as they are.
    int markPoint(int pointIndex, int twisted);
    int isMarked(int pointIndex) const { return m_marked.count(pointIndex) ? 1 : 0; }
    // Non-zero when the line is a non-construction line of the route sketch
    // that ends at a ribbon point. The second argument is the caller's and
    // not used.
    int isRibbonLine(const sgLineHandle& line, const void* = nullptr) const;
    // Lays a frame and its orientation line at each end of a route spline
    // that has none yet: first axis square to the path (the global Z axis,
    // or Y where the path runs along Z, taken square to it), third along
    // the path, second = third x first. Answers how many frames were made.
    int addRibbonSpline(const sgSplineHandle& spline);
    // Makes every unmarked frame follow the sketch again: the first axis
    // along its orientation line, the third along the path, second = third
    // x first. Answers how many frames were set.
    int refresh();

    // The whole store, for undo.
    using frames_t = std::unordered_map<int, ribbonAxisFrame_s>;
    const frames_t& frames() const { return m_frames; }
    void replaceFrames(const frames_t& frames, const std::set<int>& marked);
    const std::set<int>& marked() const { return m_marked; }

    // The ribbon's first two values (the route's ribbon values, in their
    // order) where an entity of the route sketch runs: those a frame at its
    // start, else at its end, carries (a frame whose first two values are
    // both 0 carries none), else the route's. Answers 1 when a frame gave
    // them, 0 when the route did.
    int getRibbonValues(const sgEntHandle& entity, double* first, double* second) const;

    // The orientation line at a point (construction, starting there); -1 when none.
    int orientationLineAt(int pointIndex) const;
    // The unit direction of the path at a point, pointing away from it: along
    // the spline that ends there, else the first non-construction line; zero
    // when nothing runs there.
    mgVector_c pathDirectionAt(int pointIndex) const;
    // The frame the sketch gives a point: third along the path, first along
    // the orientation line taken square to the path, second = third x first.
    // With straighten set, the orientation line's far end is put where the
    // first axis points (its length kept). 0 when the point has no
    // orientation line or no path. The frame's values are kept from *out.
    int frameFromSketch(int pointIndex, ribbonAxisFrame_s* out, int straighten);

private:
    moFabricatedRoute_c* m_route;  // not owned
    frames_t m_frames;
    std::set<int> m_marked;
};
