#pragma once
#include "afx/suObList.h"
#include "sketch/sgEntHandle.h"
#include "sketch/suDynamicArray.h"
#include "ui/asmuiComponentMoveCustomisation.h"

class mgPoint_c;
class moComponent_c;
class moFabRouteCompFactory_c;
class moFabricatedRoute_c;
class sgSketch;

// The base of the drag customisations of a route's fittings: binds the
// customisation to the dragged component, its fitting in the route and the
// route sketch; keeps the sketch entities the sketch drag takes; puts back
// the relations that keep a fitting's lines together; and at the end of a
// drag re-applies fixed lengths and updates the route so that it follows.
// The order of the virtual operations is the host's table order.
class QMLAPI rouiFittingMoveCustomisation_c : public asmuiComponentMoveCustomisation_c {
    DECLARE_DYNAMIC(rouiFittingMoveCustomisation_c)
public:
    // The component whose model holds the route (kept, not owned).
    explicit rouiFittingMoveCustomisation_c(moComponent_c* owner);
    ~rouiFittingMoveCustomisation_c() override;

    void onDragStart() override;
    void onDragEnd() override;
    int initForComponent(moComponent_c* dragged, unsigned int* messageId) override;
    int initForSecondComponent(moComponent_c* second, unsigned int* messageId) override;
    virtual void onFittingConstraintsRestored(moFabRouteCompFactory_c*) {}
    virtual int canMoveFitting(moFabRouteCompFactory_c* fitting, moFabricatedRoute_c* route, sgSketch* sketch,
                               unsigned int* messageId) = 0;
    virtual int addFittingConstraints(moFabRouteCompFactory_c* fitting, int driving);
    virtual int restoreAllFittingConstraints();
    virtual int restoreDetachedFittingConstraints();
    virtual void getDraggedFittings(suObList*) {}
    virtual void getDetachedFittings(suObList*) {}
    virtual void collectDragPoints(moFabRouteCompFactory_c* fitting, suDynamicArray<sgEntHandle>* points);
    virtual void moveLineToComponentAxis();

    // The bound fitting's route point (a new handle the caller deletes), its
    // position in *position; see the .cpp for the axis-referenced case.
    sgEntHandle* findFittingRoutePoint(mgPoint_c* position);
    // The route line tied by a relation to an external entity brought in
    // through the component, or null (a new handle the caller deletes).
    static sgEntHandle* findAxisReferencedEntity(moComponent_c* component, moFabricatedRoute_c* route);
    int suppressStubDimension();
    int unSuppressStubDimension();
    // The tubes at the fitting's route point are to be made again.
    void flagTubesAtFittingPoint();

    moFabRouteCompFactory_c* getBoundFitting() const { return draggedFitting; }
    moFabRouteCompFactory_c* getSecondFitting() const { return secondFitting; }
    moFabricatedRoute_c* getBoundRoute() const { return route; }
    sgSketch* getRouteSketch() const { return routeSketch; }
    int isSketchChanged() const { return sketchChanged; }
    int isAxisReferenced() const { return axisReferenced; }

protected:
    // The dragged component: the drag object's, else the one bound.
    moComponent_c* draggedComponent() const;
    // A sketch undo puts copies of the route's fitting records back: the
    // fittings are found again by their components after a rollback.
    virtual void rebindFittings();
    moFabRouteCompFactory_c* fittingOf(const moComponent_c* component) const;
    moComponent_c* m_second = nullptr;
    void emptyDragPointList() { dragPointList.deleteAll(); }

    moFabRouteCompFactory_c* secondFitting = nullptr;
    moFabRouteCompFactory_c* draggedFitting = nullptr;
    moFabricatedRoute_c* route = nullptr;
    suObList dragPointList{10};
    moComponent_c* componentCopy = nullptr;
    int sketchChanged = 0;
    sgSketch* routeSketch = nullptr;
    int axisReferenced = 0;
    int fittingFollows = 0;
    moComponent_c* m_dragged = nullptr;
};
