#pragma once
#include "afx/CString.h"
#include "geom/mgPoint.h"
#include "geom/mgVector.h"
#include "routing/moFabRouteCompFactory.h"

class moPipeSketchMap_c;
class sgArcHandle;
class sgEntHandle;
class utStatus_c;

// A fitting of the route at a sketch entity (an elbow at its arc, an
// in-line fitting at its point). It owns its handle.
class QMLAPI moFabRouteFittingRef_c : public moFabRouteCompFactory_c {
    DECLARE_DYNAMIC(moFabRouteFittingRef_c)
public:
    moFabRouteFittingRef_c(moFabricatedRoute_c* route, moComponent_c* comp) : moFabRouteCompFactory_c(route, comp) {}
    ~moFabRouteFittingRef_c() override;

    // The sketch entity of the fitting, or null.
    sgEntHandle* getHandle() const { return m_handle; }
    // Takes ownership.
    void setHandle(sgEntHandle* h);
    // A copy of the record that owns copies of what the record owns; the
    // sketch undo of a route puts copies back. Kinds with state of their
    // own override it.
    virtual moFabRouteFittingRef_c* clone() const;
    // Whether `copy` is what clone() would make of the record now, so that
    // an undo step may keep the copy an earlier step made. A kind that does
    // not answer for its own state is never the same.
    virtual bool isCloneNow(const moFabRouteFittingRef_c& copy) const;

    // ---- elbows: a fitting at an arc of the route ----
    int isElbow() const;
    // The elbow's arc (a copy the caller deletes), or null.
    sgArcHandle* getArc() const;
    // Custom angle (radians; 0 none) and the custom flag that goes with it.
    double getCustomAngle() const { return m_customAngle; }
    void setCustomAngle(double a) { m_customAngle = a; }
    int getCustomFlag() const { return m_customFlag; }
    void setCustomFlag(int f) { m_customFlag = f; }
    // Update kind: 1 the checked update, anything else the plain one.
    int getUpdateKind() const { return m_updateKind; }
    void setUpdateKind(int k) { m_updateKind = k; }
    // Fits the elbow to its arc: the bend radius of the part's current
    // configuration must be the arc's radius (within 1e-6) and its angle the
    // arc's sweep (within 1e-3 degree; see moElbowFittingSpecification_c for
    // where a configuration's values come from); the component is then placed with its corner point (the
    // part origin) where the tangents at the arc's ends meet, its first leg
    // (+X) towards the arc's start and the second in the plane of the arc.
    // *changed becomes 1 when the placement changed. Answers 0 when the
    // elbow does not fit or has no arc or component; registers the arc in
    // the map when it fits.
    int update(moPipeSketchMap_c* map, int* changed, int, int);
    // The checked update: the elbow is fitted as update() does; a custom
    // elbow (custom flag set) that no longer fits has its part take the
    // arc's angle (customUpdate) and is kept, its status then failed: its
    // part was changed. Answers 0, status failed, when the elbow cannot be
    // kept.
    int checkedUpdate(moPipeSketchMap_c* map, int* changed, int, int, utStatus_c* status);
    // A custom-angle elbow is turned about its arc's normal until its legs
    // run along the arc's end tangents (its corner stays where it is).
    // The profile feature is the route's; 1 when the component moved.
    int alignCompWithArc(const CObject* profileFeature);
    // What the elbow takes of each line at its ends: the part's
    // "Centre To End", or 0 without a model.
    double getCentreToEnd() const;
    // The joint of the fitting on a route line that ends in it: its
    // connection point lying on the segment from `end` along `along` (a unit
    // vector) for `length`, the one farthest from `end`. 0 when none lies
    // there (the fitting's joint is then the line's end).
    int getJointOnLine(const mgPoint_c& end, const mgVector_c& along, double length, mgPoint_c* joint) const;

    // ---- custom and alternate elbows (moFabRouteFittingCustom.cpp) ----
    // The fitting's part file: its component's file; empty without one.
    CString getPathName() const;
    // The fitting can be used: a component with a model, and a valid
    // sketch entity.
    int isValid() const;
    // An elbow whose part cannot be opened cannot be repaired (0: its
    // custom angle stays for when the part is back); otherwise as any
    // reference.
    int repairInvalidPointCompRef() override;
    // The library file a custom elbow was copied from (empty: none).
    const CString& getLibraryFile() const { return m_libraryFile; }
    void setLibraryFile(const CString& f) { m_libraryFile = f; }
    // Set when the user took another library file for the elbow.
    int getChangedFileFlag() const { return m_changedFile; }
    void setChangedFileFlag(int f) { m_changedFile = f; }
    // 1 when the arc's radius is the bend radius (within 1e-6).
    int checkBendRadius(const sgEntHandle* arc, double bendRadius) const;
    // The update of a custom elbow: the part's current configuration takes
    // the arc's angle (its arc feature, its connection points and its
    // centre-to-end), then the elbow is fitted as update() does.
    int customUpdate(moPipeSketchMap_c* map, int* changed, int, int, int);
    // The fillet diameter of the route at the elbow follows the
    // configuration; logged.
    void setFilletDiameter(const CString& config, moFabricatedRoute_c* route);

protected:
    // Copies this record's own fields into a copy of a derived kind.
    void copyFittingInto(moFabRouteFittingRef_c* to) const;
    // Whether `copy` is of this record's kind and holds what
    // copyFittingInto copies as this record holds it now.
    bool hasFittingFieldsOf(const moFabRouteFittingRef_c& copy) const;

private:
    sgEntHandle* m_handle = nullptr;
    double m_customAngle = 0.0;
    int m_customFlag = 0;
    int m_updateKind = 0;
    CString m_libraryFile;
    int m_changedFile = 0;
};
