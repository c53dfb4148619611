#pragma once
#include "geom/mgPoint.h"
#include "routing/baseRouteErrorManager.h"

#include <map>
#include <vector>

class uiAssemblyDoc_c;

namespace Quellmarin::Routing::Errors {

class ADisplayError;

// The routing library's error manager of a route: it takes over the error
// records of the manager it is made from and shows them as callouts in the
// top document.
class QMLAPI rtErrorManager : public baseRouteErrorManager {
    DECLARE_DYNAMIC(rtErrorManager)
public:
    rtErrorManager(baseRouteErrorManager* from, uiAssemblyDoc_c* topDoc);
    // The route's manager when it is this library's one, else null (a route
    // not yet shown keeps the host's plain manager).
    static rtErrorManager* of(moFabricatedRoute_c* route);

    int needsRoutingManager() const override { return 0; }
    // 0 shows every error's callout again; non-zero hides them all.
    void setCalloutsHidden(int hidden);
    int areCalloutsHidden() const { return m_hidden; }
    // The document the callouts are shown in: the top document of the
    // document the route model was made in (null when that is no assembly
    // or has no top); the document given at construction only while the
    // route names none.
    uiAssemblyDoc_c* getErrorDocument() const;
    uiAssemblyDoc_c* topDocument() const { return getErrorDocument(); }
    ~rtErrorManager() override;

    // Errors found by the rebuild, kept by id (a sketch entity or point id
    // in the point map, a route segment id in the segment map). A report
    // equal to one already kept is dropped.
    void addDeleteElbowError(unsigned id, const mgPoint_c& at);
    void addSegmentDeleteElbowError(unsigned segmentId, const mgPoint_c& at);
    void addFixedLengthRouteError(unsigned segmentId, const mgPoint_c& at);
    // A reducer realigned the wrong way round at sketch point id (piping
    // routes only).
    void addRotateAReducerError(unsigned id, const mgPoint_c& at);
    // A spline of the segment bends tighter than the route allows.
    void addMinBendRadiusSplineError(unsigned segmentId, const mgPoint_c& at);
    // A tube's bend (kept by its arc's sketch entity id) is tighter than
    // the tube's minimum bend radius.
    void addMinBendRadiusArcError(unsigned arcId, const mgPoint_c& at);
    // Relations that held a point along the axes were taken off.
    void addRemovedXYZConstraintsError(unsigned id, const mgPoint_c& at);
    // A stub points away from the route it starts.
    void addStubsWrongDirectionError(unsigned id, const mgPoint_c& at);
    // A penetration that no longer meets its part (piping routes only).
    void addPenetrationError(unsigned id, const mgPoint_c& at);
    void removePointErrors(unsigned id);
    void removeSegmentErrors(unsigned segmentId);
    // Only the errors of one kind go: the checks that find different kinds
    // on one segment run at different times of a rebuild.
    void removeSegmentErrorsOfKind(unsigned segmentId, CRuntimeClass* kind);
    void removePointErrorsOfKind(unsigned id, CRuntimeClass* kind);
    // Every error of one kind kept by segment (or by point), whatever its
    // id: a check that judges its kind anew takes them all before it adds
    // what it finds, so an error whose segment, line or fitting is gone
    // goes too.
    void removeAllSegmentErrorsOfKind(CRuntimeClass* kind);
    void removeAllPointErrorsOfKind(CRuntimeClass* kind);
    // The host's reset of the records, then every error of both maps goes
    // with its callout.
    void resetErrorList() override;
    // Point map first, then segment map, each by ascending id.
    void getAllErrors(std::vector<ADisplayError*>* out) const;
    // Only the errors kept by point (a bend, a corner, a fitting's point),
    // by ascending id.
    void getPointErrors(std::vector<ADisplayError*>* out) const;
    int getErrorCount() const;
    // The records, then the point map and the segment map.
    void listedErrors(std::vector<const ABaseError*>* out) const override;
    // An error kept by point names a sketch point (a corner, a fitting's
    // point, a penetration) or a sketch entity (a bend's arc, a line that
    // lost its axis relation), as its kind says; one kept by segment names
    // a route segment, or the entity a segment of one entity is known by.
    CString missingCause(const ABaseError* e) const override;
    // Handling an error while route error callouts are on forces its
    // callout to show whatever the hidden flag and automatic callouts say
    // (the error's own handler, as a pick of its callout).
    void handleError(ADisplayError* e);
    bool canShowCallout(const ADisplayError* e) const;
    // Shows the error's callout when the display rule allows.
    void showErrorCallout(ADisplayError* e);
    // The error display is brought up to date and the view redrawn.
    void refreshErrorDisplay();
    // The route's property map is updated first.
    void updateErrorGraphAfterMapUpdate() override;
    // Suspended, every callout stays undrawn, also one made meanwhile.
    void suspendErrorProcessing(int suspend) override;
    // While a rebuild runs its checks (each takes its kind away and adds
    // what it still finds), an error found again keeps the forced mark it
    // had; off, the marks of errors not found again are forgotten.
    void holdForcedMarks(int hold);

private:
    ADisplayError* addTo(std::map<unsigned, std::vector<ADisplayError*>>& m, unsigned id, ADisplayError* e);
    void removeFrom(std::map<unsigned, std::vector<ADisplayError*>>& m, unsigned id);
    void removeKindFrom(std::map<unsigned, std::vector<ADisplayError*>>& m, unsigned id, CRuntimeClass* kind);
    void removeKindFromAll(std::map<unsigned, std::vector<ADisplayError*>>& m, CRuntimeClass* kind);
    std::map<unsigned, std::vector<ADisplayError*>> m_points;
    std::map<unsigned, std::vector<ADisplayError*>> m_segments;

    // A forced error taken away while marks are held: its main text, id and
    // point.
    struct forcedMark_s {
        int mainText;
        unsigned id;
        mgPoint_c at;
    };
    void noteRemoved(const ADisplayError* e);
    std::vector<forcedMark_s> m_forcedGone;
    int m_holdForced = 0;

    uiAssemblyDoc_c* m_top;  // not owned
    int m_hidden = 1;
};

}  // namespace Quellmarin::Routing::Errors
