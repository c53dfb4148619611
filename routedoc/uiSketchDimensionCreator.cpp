/*
 * Creates a dimension in the sketch in progress and, where it can, replaces it with a reference
 * dimension built in the edit target model. createDimension makes the plain dimension first,
 * because the reference one is built from it and takes over its name, parameter and sketch record.
 * The steps run from entity handles to tags, then to the reference dimension, and last to the swap
 * in the sketch's display list. Once the swap is done the plain dimension is deleted, so only the
 * returned pointer may be used.
 */
#include "routedoc/uiSketchDimensionCreator.h"
#include "afx/suObList.h"
#include "geom/mgXform.h"
#include "model/mo3DProfileFeature.h"
#include "model/moDetailCabinet.h"
#include "model/moDisplayDim.h"
#include "model/moModel.h"
#include "model/moRefEntityTag.h"
#include "sketch/sgSketch.h"
#include "ui/modelDocSketch.h"
#include "ui/uiModelDoc.h"
#include "ui/uoEntHandle.h"
#include "ui/uoSketch.h"

uiSketchDimensionCreator_c::uiSketchDimensionCreator_c(uiAssemblyDoc_c* doc, mgPoint_c textPoint, uoEntHandle* first,
                                                       uoEntHandle* second, uoEntHandle* third)
    : m_doc(doc), m_textPoint(textPoint), m_first(first), m_second(second), m_third(third) {}

moDisplayDim_c* uiSketchDimensionCreator_c::createDimension(int passThrough) {
    uoSketch* sk = modelDocSketch_c::moSketchInProgr(m_doc);
    sgSketch* sketch = sk ? sk->getSketch() : nullptr;
    if (!sketch) return nullptr;

    sgEntHandle* e1 = m_first ? m_first->getSketchEntity() : nullptr;
    sgEntHandle* e2 = m_second ? m_second->getSketchEntity() : nullptr;
    suObList ents(10);
    // Handles without a sketch entity stay out of the list, so its length tells
    // setUpReferenceEntity whether there are two entities to reference.
    if (e1) ents.AddTail(m_first);
    if (e2) ents.AddTail(m_second);

    mgPoint_c forSketch = m_textPoint, forReference = m_textPoint;
    if (!sk->getProfileFeatureInterface()) return nullptr;
    mgXform_c sketchXform;
    sk->getSketchXform(&sketchXform, 0);
    // The view looks along its z axis; the stand-in's views are not turned.
    mgVector_c viewDirection = mgUnitVector_c::zAxis();

    int placed = 0;
    moDisplayDim_c* plain =
        sk->makeDims(forSketch, e1, e2, nullptr, sketchXform, viewDirection, &placed, m_updateGraphics);
    if (!plain) return nullptr;

    // On success plain has already been deleted inside this call; on null it is untouched and
    // still has to be dealt with here.
    if (moDisplayDim_c* ref = createReferenceDimension(plain, ents, forReference, 1, passThrough)) return ref;
    // With no second entity the list holds one handle at most, the reference attempt fails, and
    // the plain dimension is the result.
    if (!e2) return plain;
    // A dimension between two entities that could not be made in the edit
    // target is not left behind as a plain one.
    plain->detachFromSketch();
    // The list holds raw pointers, so the entry must go before the delete or it would dangle.
    if (POSITION pos = sk->getDisplayDims().Find(plain)) sk->getDisplayDims().RemoveAt(pos);
    delete plain;
    return nullptr;
}

moDisplayDim_c* uiSketchDimensionCreator_c::createReferenceDimension(moDisplayDim_c* plain, suObList& ents,
                                                                     const mgPoint_c& textPoint, int flag,
                                                                     int passThrough) {
    mgPoint_c a = textPoint;
    mgPoint_c b(a.x(), a.y(), 0.0);
    moModel_c* target = m_doc ? m_doc->getEditTargetModel() : nullptr;
    if (!target) return nullptr;
    moDisplayDim_c* ref = setUpReferenceEntity(target, plain, ents, a, b, flag, passThrough);
    uoSketch* sk = modelDocSketch_c::moSketchInProgr(m_doc);
    if (!sk || !ref) {
        delete ref;
        return nullptr;
    }
    moveDimensionIntoSketch(sk, ref, plain);
    return ref;
}

// Returns null unless exactly two tags are filled. In a sketch that is not 3D the loop stops at
// its first entity, which leaves the count at 0.
moDisplayDim_c* uiSketchDimensionCreator_c::setUpReferenceEntity(moModel_c* target, moDisplayDim_c* plain,
                                                                 suObList& ents, const mgPoint_c& a, const mgPoint_c&,
                                                                 int, int passThrough) {
    uoSketch* sk = modelDocSketch_c::moSketchInProgr(m_doc);
    sgSketch* sketch = sk ? sk->getSketch() : nullptr;
    if (!sketch) return nullptr;
    moRefEntityTag tags[3];
    int filled = 0;
    for (POSITION pos = ents.GetHeadPosition(); pos && filled < 3;) {
        CObject* o = ents.GetNext(pos);
        // Only the entities of a 3D sketch can be referenced from the
        // edit target.
        if (!o || !o->IsKindOf(RUNTIME_CLASS(uoEntHandle)) || !sketch->is3D()) break;
        sgEntHandle* e = static_cast<uoEntHandle*>(o)->getSketchEntity();
        if (!e || !e->isValid()) continue;
        // The tag is counted before the kind is known: a line and an arc still give filled == 2,
        // with the second tag left empty for makeRefDimTwoEnt to judge.
        moRefEntityTag& tag = tags[filled++];
        // Points, lines and the sketch's planes can be referenced; any other
        // entity leaves its tag empty.
        const int kind = e->getType() == sgEntHandle::typePoint   ? moRefEntityTag::kindPoint
                         : e->getType() == sgEntHandle::typeLine  ? moRefEntityTag::kindLine
                         : e->getType() == sgEntHandle::typePlane ? moRefEntityTag::kindPlane
                                                                  : moRefEntityTag::kindNone;
        if (kind != moRefEntityTag::kindNone) {
            tag.kind = kind;
            tag.entity = *e;
            tag.parameter = 0.0;
        }
    }
    if (filled != 2) return nullptr;
    moDisplayDim_c* ref = nullptr;
    if (!makeRefDimTwoEnt(target, tags[0], tags[1], a, plain, passThrough, &ref) || !ref) return nullptr;
    ref->setDispObjID(target->nextDispObjID());
    return ref;
}

// Everything needed from plain is read before it is deleted, and ref joins the sketch only after
// plain has left it.
int uiSketchDimensionCreator_c::moveDimensionIntoSketch(uoSketch* sk, moDisplayDim_c* ref, moDisplayDim_c* plain) {
    // Saved here and put back once ref has been added to the sketch.
    double display = ref->getDisplaySetting(0);
    CString name = plain->getName();
    int dtype = plain->getDType();
    if (dtype == 2 || dtype == 84) ref->setQuadrant(plain->getQuadrant());
    ref->useSharedParameter(plain->getParameter());
    // In the sketch it is no longer one the model shows on its own.
    moModel_c* target = m_doc ? m_doc->getEditTargetModel() : nullptr;
    if (moDetailCabinet_c* cabinet = moDetailCabinet_c::existingOf(target)) cabinet->removeRefDim(ref);
    // The record is reached through plain, so this has to come before the detach and delete.
    if (const sgDimension_s* d = plain->getRecord()) ref->set3DSketchDim(*d);
    plain->detachFromSketch();
    if (POSITION pos = sk->getDisplayDims().Find(plain)) sk->getDisplayDims().RemoveAt(pos);
    delete plain;
    ref->addToSketch(sk->getSketch());
    sk->getDisplayDims().AddTail(ref);
    ref->setDisplaySetting(display, 1, 0);
    ref->setFeatureOwner(sk->getProfileFeatureInterface(), 0);
    ref->setName(name, 1);
    return 1;
}
