#pragma once
#include "afx/CString.h"
#include "geom/mgPoint.h"
#include "geom/mgVector.h"
#include "qmlexport.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

class moAnnotationView_c;
class moFabRouteTubeRef_c;
class moFlattenedRoute_c;
class moLengthUnit_c;
class moModel_c;
class sgEntHandle;
class sgPointHandle;
class uiModelDoc_c;

// The length notes of a flattened route: one note a route segment, on the
// segment's longest 2D entity, showing the segment's 3D length in the
// model's length unit and tagged with the segment id and the exact length.
// Made on the stack for one call of createAnnotationForAll.
class QMLAPI uiFlatRouteAnnotations_c {
public:
    explicit uiFlatRouteAnnotations_c(moFlattenedRoute_c* flat);
    ~uiFlatRouteAnnotations_c();
    uiFlatRouteAnnotations_c(const uiFlatRouteAnnotations_c&) = delete;
    uiFlatRouteAnnotations_c& operator=(const uiFlatRouteAnnotations_c&) = delete;

    // Brings the notes up to date (only the moved segments when asked and
    // the flattened route lists some); when that changes nothing, writes
    // them all again.
    void createAnnotationForAll(bool movedOnly);
    // Removes the notes whose segment left the route (the others stay, shown
    // as kept); with keepRouteNotes 0 every note of the route goes.
    void deleteAnnotation(int keepRouteNotes);

    // The tag of a note: "Route Segment-<id>:<length, 30 decimals>@<n>".
    static CString noteTag(unsigned segmentId, double length, int attachedToFace);
    // The entity id of the longest 2D entity (index * 3 - 1 + type); all bits
    // set when an entity has no length.
    static unsigned getLongestSegmentId(const std::vector<sgEntHandle>& entities);
    // A new annotation view of the model looking along the first of its
    // standard views whose direction is parallel to the normal; it becomes
    // the model's current view; a view of that name the model already has
    // is taken again. Null when no standard view fits.
    static moAnnotationView_c* createAnnotationView(moModel_c* model, const mgVector_c& normal);
    // The normal of the plane the flattened route was laid flat in; a route
    // laid out without a plane lies in its sketch's XY plane.
    static mgVector_c getNormal(const moFlattenedRoute_c* flat);

    // A note of its own beside a 2D line, turned with it so that it reads
    // upright: standing off the line's middle by the running offset, which
    // grows by a note's height with each. Lines only; answers the note's id,
    // 0 when none was made.
    int createAnnotation2(moModel_c* model, const sgEntHandle& entity, const mgPoint_c& point, const CString& text,
                          unsigned segmentId);
    // 1 when the notes are to be written again for the units: there are
    // none, or the first shows a number of decimals the units no longer
    // give.
    int annotationNeedsUpdate(const moLengthUnit_c* units) const;

    // The width a note's text takes: its characters times the character
    // width.
    static double getAnnotationLengthAndString(const CString& text, double charWidth);
    // The note of a multipin segment: 0 for a segment that is not multipin;
    // 0 with *notPrimary set to 1 for one whose note the primary segment
    // carries; for the primary, the point becomes where the note goes at
    // the fan-out (the text's width laid along the pins) and the answer is 1.
    int processMultiCpointPXRHack(unsigned segmentId, double charWidth, const CString& text, mgPoint_c* point,
                                  int* notPrimary) const;

    // The run of 2D entities of the entity's route segment into the work
    // list: those that continue from the entity at the point, in order, the
    // entity first (entities of other segments end the run).
    void getAllEntitiesFrmEntHandle(const sgEntHandle& entity, const sgPointHandle& point);
    // The entity's whole segment into the work list, in path order from
    // the free end of the segment's first entity (the entity alone when it
    // stands for no segment).
    void getLogicalEntities(const sgEntHandle& entity);
    const std::vector<sgEntHandle>& workEntities() const { return m_entities; }
    // The unit direction of a line, an arc's chord or a spline's tangent
    // where it ends, pointed the way its segment runs (zero for anything
    // else).
    mgVector_c getLineDir(const sgEntHandle& entity);

private:
    int updateAnnotations(bool movedOnly);
    void updateOrAddAnnotation(int noteId, const sgEntHandle& entity, const CString& text, double length,
                               unsigned segmentId, int* changed);
    int updateAnnotation(int noteId, const sgEntHandle& entity, const CString& text, double length, unsigned segmentId);
    // withReference: the notes are made with a reference to the route's
    // tube part; without it a note also hangs on its 2D segment.
    void createAnnotation(const sgEntHandle& entity, const mgPoint_c& point, const CString& text, unsigned segmentId,
                          double length, int displayFlag, int noteFlag, bool withReference);
    void updateRouteSegToLengthMap();
    void updateRouteSegToLongest2dSegMap();
    sgEntHandle entityOf(unsigned segmentId) const;
    CString textOf(double length) const;
    int isMoved(unsigned segmentId) const;

    moFlattenedRoute_c* m_flat;
    std::vector<unsigned> m_ids;
    std::map<unsigned, double> m_lengths;
    std::map<unsigned, double> m_offsets;
    std::map<unsigned, unsigned> m_longest;
    std::vector<sgEntHandle> m_entities;
    double m_runningOffset = 0.0;
    // The next note made is the pass's first (the fan-out test is told).
    bool m_firstNote = true;
    // 1 when a tube body of the flattened route runs along the 2D entity.
    int hasTubeAlong(const sgEntHandle& entity);
    // The tube body along the entity, the first in the route's order (as
    // the flattened route answers it), or null.
    const moFabRouteTubeRef_c* tubeAlong(const sgEntHandle& entity);
    // Both answered from one index of the tubes' entities, made for all the
    // notes of a pass instead of a walk of every tube per note.
    void indexTubes();
    std::set<std::pair<int, int>> m_tubeEntities;
    std::map<std::pair<int, int>, const moFabRouteTubeRef_c*> m_tubeOfEntity;
    bool m_tubeEntitiesKnown = false;
    const moLengthUnit_c* m_units = nullptr;
    // A tube part holds the flattened route's bodies: notes are attached
    // to their faces, else to their 2D entities.
    bool m_hasTubePart = false;
    // The model the notes are made in (the active document's) and its document.
    moModel_c* m_model = nullptr;
    uiModelDoc_c* m_doc = nullptr;
    // The document shows notes and their details while they are written.
    void showNoteDetails();
};
