#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"

#include <vector>

class moComponent_c;
class moFabRouteCompFactory_c;
class moFabRouteTubeRef_c;
class moFabricatedRoute_c;

// A covering over an in-line fitting of the route, with the cuts the
// fitting's component and the pipes that penetrate the covered lines make
// in it. Its body is one covering body over the lines that meet at the
// fitting, filed in the route's covering part.
class QMLAPI moFittingCovering_c : public CObject {
    DECLARE_DYNAMIC(moFittingCovering_c)
public:
    moFittingCovering_c() = default;
    explicit moFittingCovering_c(moFabRouteCompFactory_c* fitting, const CString& name = CString())
        : m_fitting(fitting), m_name(name) {}
    ~moFittingCovering_c() override;
    moFittingCovering_c(const moFittingCovering_c&) = delete;
    moFittingCovering_c& operator=(const moFittingCovering_c&) = delete;

    moFabRouteCompFactory_c* getFitting() const { return m_fitting; }
    // The covering's name (its library covering).
    const CString& getName() const { return m_name; }
    // The route that lists the covering (set when the route takes it).
    moFabricatedRoute_c* getRoute() const { return m_route; }
    void setRoute(moFabricatedRoute_c* route);
    // The covering the route lists for a fitting, or null.
    static moFittingCovering_c* findFor(const moFabricatedRoute_c* route, const moFabRouteCompFactory_c* fitting);

    // The route's record of the fitting was made again (a sketch undo puts
    // copies back): the covering follows it.
    void setFitting(moFabRouteCompFactory_c* fitting) { m_fitting = fitting; }
    // The fitting left the route: the covering is removed at the next
    // covering update.
    void fittingGone() {
        m_fitting = nullptr;
        m_keep = 0;
    }
    // Cleared by the in-line fitting step for a fitting it re-aligned.
    int getKeepFlag() const { return m_keep; }
    void setKeepFlag(int k) { m_keep = k; }
    // The covering's body references (owned until handed out).
    std::vector<moFabRouteTubeRef_c*>& bodies() { return m_bodies; }
    // Names of the components cut out of the covering.
    const std::vector<CString>& cutters() const { return m_cutters; }
    int cutCount() const { return static_cast<int>(m_cutters.size()); }
    // Hands out the covering's bodies for deletion and drops its cuts.
    std::vector<moFabRouteTubeRef_c*> removeCoveringAndCuts();
    // Brings the covering to its fitting: bodies whose lines went are
    // appended to *stale; without a body one is made in coveringPart over
    // the lines at the fitting. *cutsChanged 1 when the cuts must be made
    // again (a new body, or a new cut value), *cut the cut value.
    void updateFittingCovering(moFabricatedRoute_c* route, moComponent_c* coveringPart,
                               std::vector<moFabRouteTubeRef_c*>* stale, double* cut, int* cutsChanged);
    int isValidFittingForCoveringCuts() const;
    void removeCoveringCuts();
    // The component's cut in this covering; on a covering of no fitting
    // (a temporary one), the cut of a penetrating pipe's component in every
    // fitting covering whose body runs over the line it penetrates.
    void addCutsOnFittingCoverings(moComponent_c* comp, double cut);

private:
    void addCut(const moComponent_c* comp);

    moFabRouteCompFactory_c* m_fitting = nullptr;  // not owned
    moFabricatedRoute_c* m_route = nullptr;        // not owned
    CString m_name;
    int m_keep = 1;
    double m_lastCut = -1.0;
    std::vector<CString> m_cutters;
    std::vector<moFabRouteTubeRef_c*> m_bodies;
};
