#pragma once
#include "routing/moFabRoutePipeRef.h"
#include "sketch/sgPointHandle.h"

class moFabRouteTubeRef_c;

// A pipe that ends inside another part of the route (a set-on branch): it
// takes the place of the plain pipe reference, keeps its component, line
// and part data, and is cut where its centre line meets the outside of
// the part it penetrates.
class QMLAPI rtmoFabRoutePenetratingPipe_c : public moFabRoutePipeRef_c {
    DECLARE_DYNAMIC(rtmoFabRoutePenetratingPipe_c)
public:
    // Takes over the old pipe's component, line and part data (the old
    // reference stays the caller's), at its full length; the point is
    // copied.
    rtmoFabRoutePenetratingPipe_c(const moFabRoutePipeRef_c* old, const sgPointHandle& at);

    const sgPointHandle& getPenetrationPoint() const { return m_point; }
    // 0 while the penetration is active, 1 once removed; a removed
    // penetration cuts nothing.
    int isPenetrationRemoved() const { return m_removed; }
    void setPenetrationRemoved(int removed);
    // The cut made and still matching the geometry it was made for.
    int hasValidCuts(const void* = nullptr) const;
    // What the cut takes off the pipe at the penetration point.
    double getCut() const { return m_cut; }
    void setCut(double take);
    double getPenetrationTakeAt(const sgPointHandle& end) const override;

    // The part of the route that a pipe or tube ending at the point would
    // penetrate: a pipe or tube of the route whose centre line passes
    // through the point without ending there, else a tube without segments
    // or another part of the route whose ports' stretch holds the point;
    // only a part that lets itself be penetrated. Null when none.
    static moFabRouteCompFactory_c* getFittingToPenetrate(const sgPointHandle& at, moFabricatedRoute_c* route);

private:
    // The geometry the cut was made for: the pipe's line ends.
    std::vector<double> cutSignature() const;
    sgPointHandle m_point;
    int m_removed = 0;
    double m_cut = 0.0;
    int m_cutMade = 0;
    std::vector<double> m_signature;

public:
    // The penetration still meets a part of the route that lets itself be
    // penetrated at the point.
    int isValidPenetration(moFabricatedRoute_c* route) const;
    // The pipe's update as a penetrating pipe: in mode 0 it cannot be kept
    // when its penetration point is no longer an end of its line (the line
    // was split away from it); mode 2 updates it as a plain pipe.
    int update(moPipeSketchMap_c* map, int* changed, int, int mode, int, int);
    // Set once the penetration was found invalid; it stays set.
    int hasInvalidPenetration() const { return m_invalid; }
    void setInvalidPenetration() { m_invalid = 1; }
    // The pipe goes back to its full length: no cut at the penetration.
    void cleanPenetrationCuts();

private:
    int m_invalid = 0;
};
