#pragma once
#include "afx/CObject.h"

#include <vector>

class moComponent_c;
class moFabRouteCompFactory_c;
class moFabRouteTubeRef_c;
class moFabricatedRoute_c;

// A covering over an in-line fitting of the route, with the cuts the
// fitting's component makes in it.
class QMLAPI moFittingCovering_c : public CObject {
    DECLARE_DYNAMIC(moFittingCovering_c)
public:
    moFittingCovering_c() = default;
    explicit moFittingCovering_c(moFabRouteCompFactory_c* fitting) : m_fitting(fitting) {}
    moFabRouteCompFactory_c* getFitting() const { return m_fitting; }
    // Cleared by the in-line fitting step for a fitting it re-aligned.
    int getKeepFlag() const { return m_keep; }
    void setKeepFlag(int k) { m_keep = k; }
    // The covering's body references (owned until handed out).
    std::vector<moFabRouteTubeRef_c*>& bodies() { return m_bodies; }
    int cutCount() const { return m_cuts; }
    // Hands out the covering's bodies for deletion and drops its cuts.
    std::vector<moFabRouteTubeRef_c*> removeCoveringAndCuts();
    // Brings the covering to its fitting; *cutsChanged 1 when the cuts
    // must be made again, *cut the cut value. Bodies no longer needed are
    // appended to *stale.
    void updateFittingCovering(moFabricatedRoute_c* route, moComponent_c* coveringPart,
                               std::vector<moFabRouteTubeRef_c*>* stale, double* cut, int* cutsChanged);
    int isValidFittingForCoveringCuts() const;
    void removeCoveringCuts();
    // Cuts of the component in the route's fitting coverings (or in this one).
    void addCutsOnFittingCoverings(moComponent_c* comp, double cut);

private:
    moFabRouteCompFactory_c* m_fitting = nullptr;  // not owned
    int m_keep = 1;
    int m_cuts = 0;
    double m_lastCut = -1.0;
    std::vector<moFabRouteTubeRef_c*> m_bodies;
};
