#pragma once
#include "afx/CObject.h"
#include "afx/suObList.h"
#include "geom/mgPlane.h"

#include <vector>

class mgPoint_c;
class mgVector_c;
class mgXform_c;
class mo3DProfileFeature_c;
class moComponent_c;
class moDisplayDim_c;
class sgEntHandle;
class sgSketch;
class uiModelDoc_c;

// A sketch being edited in a document (its sketch in progress while the
// document holds it): the sketch, the component it is edited through, and
// the display dimensions made in it during the edit, which it owns.
class QMLAPI uoSketch : public CObject {
    DECLARE_DYNAMIC(uoSketch)
public:
    // The four ints are the host's and not used.
    uoSketch(uiModelDoc_c* doc, moComponent_c* editComp, sgSketch* sketch, int = 0, int = 0, int = 1, int = 0);
    ~uoSketch() override;
    uoSketch(const uoSketch&) = delete;
    uoSketch& operator=(const uoSketch&) = delete;

    uiModelDoc_c* getDocument() const { return m_doc; }
    moComponent_c* getEditComponent() const { return m_editComp; }
    sgSketch* getSketch() const { return m_sketch; }
    // The sketch's profile feature: the sketch itself when it is one, else null.
    mo3DProfileFeature_c* getProfileFeatureInterface() const;
    // Transform from the sketch's space into the model's (identity: the
    // stand-in's sketches are drawn in model space); the int is the host's.
    void getSketchXform(mgXform_c* out, int) const;
    // 1 when an assembly above the model of the sketch (below the document's
    // own model) is itself being edited in place: the sketch is then being
    // edited in the context of that assembly.
    int isBeingEditedInAssemContext() const;

    // A display dimension of one entity (its length, or an arc's radius) or
    // of two (their distance, or the angle of two lines that are not
    // parallel), at its measured value, driving, named "D<n>". The third
    // entity, the transform and the view direction are the host's and do not
    // change the result; *placed is set to 1. Null when an entity is invalid
    // or a single entity is a point. Logged as "sketch dimension made <name>
    // graphics <updateGraphics>".
    moDisplayDim_c* makeDims(const mgPoint_c& textPoint, const sgEntHandle* first, const sgEntHandle* second,
                             const sgEntHandle* third, const mgXform_c& sketchXform, const mgVector_c& viewDir,
                             int* placed, int updateGraphics);
    // The display dimensions made or put into the sketch during the edit
    // (moDisplayDim_c, owned by this object).
    suObList& getDisplayDims() { return m_dims; }

    // A reference plane for a new sketch in the document's model: the model's
    // XY plane. The int is the host's. Logged as "reference plane created".
    static mgPlane_c createRefPlane(uiModelDoc_c* doc, int);

    // The sketch the host pretends to edit (a sketch edit that the host runs
    // on the user's behalf), or null; cleared when that sketch goes.
    static uoSketch* getPretendEditingSketch();
    static void setPretendEditingSketch(uoSketch* s);

    // A spline drawn in the edit that may carry a flexible route: a live
    // spline of this sketch is noted for the route (its index, once) and
    // answers 1; anything else 0. Logged as "spline checked for flexible
    // route <index>".
    int checkSplineForFlexibleRoute(const sgEntHandle* spline);
    const std::vector<int>& getFlexibleRouteSplines() const { return m_flexibleSplines; }

private:
    std::vector<int> m_flexibleSplines;
    uiModelDoc_c* m_doc;
    moComponent_c* m_editComp;
    moComponent_c* m_ownChain = nullptr;  // the copy of a chain the edit goes through
    sgSketch* m_sketch;
    suObList m_dims;
};
