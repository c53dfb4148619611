#pragma once
#include "geom/mgPoint.h"

class moDisplayDim_c;
class moModel_c;
class suObList;
class uiAssemblyDoc_c;
class uoEntHandle;
class uoSketch;

// Makes one display dimension in the sketch a document is editing: the
// length (or radius) of one sketch entity, or the dimension between two.
// Inside an edit target the dimension between two entities is made as a
// reference dimension of the edit-target model that takes the place, name
// and parameter of the plain sketch dimension.
//
// Use: construct on the stack, optionally setUpdateGraphics(0) in the middle
// of a larger sketch change, call createDimension once. The dimension
// returned belongs to the sketch in progress; null means no dimension (no
// sketch in edit, entities that cannot be dimensioned, or a dimension
// between two entities that could not be made in the edit target).
class QMLAPI uiSketchDimensionCreator_c {
public:
    // The third entity is kept but takes no part in the dimension.
    uiSketchDimensionCreator_c(uiAssemblyDoc_c* doc, mgPoint_c textPoint, uoEntHandle* first, uoEntHandle* second,
                               uoEntHandle* third);

    void setUpdateGraphics(int update) { m_updateGraphics = update; }
    // passThrough goes unchanged to the host's maker of reference
    // dimensions (callers pass 1; the pipe-slope command 0).
    moDisplayDim_c* createDimension(int passThrough);

private:
    moDisplayDim_c* createReferenceDimension(moDisplayDim_c* plain, suObList& ents, const mgPoint_c& textPoint,
                                             int flag, int passThrough);
    moDisplayDim_c* setUpReferenceEntity(moModel_c* target, moDisplayDim_c* plain, suObList& ents, const mgPoint_c& a,
                                         const mgPoint_c& b, int flag, int passThrough);
    int moveDimensionIntoSketch(uoSketch* sketch, moDisplayDim_c* ref, moDisplayDim_c* plain);

    uiAssemblyDoc_c* m_doc;
    mgPoint_c m_textPoint;
    uoEntHandle* m_first;
    uoEntHandle* m_second;
    [[maybe_unused]] uoEntHandle* m_third;
    int m_updateGraphics = 1;
};
