// The two ends of an auto-route attempt, resolved from what the user
// selected, and the small point and segment tests the command shares.
#include "afx/suObList.h"
#include "app/messageBox.h"
#include "autoroute/rtuiARConversionCmd.h"
#include "autoroute/rtuiARConversionCmdIds.h"
#include "geom/mgPlane.h"
#include "model/moCompRefAxis.h"
#include "model/moDisplayDistanceDim.h"
#include "model/moFace.h"
#include "model/moRefPlane.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeMessageIds.h"
#include "routeservices/sketchEntityId.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sg3DPlaneHandle.h"
#include "sketch/sgDimension.h"
#include "sketch/sgSketch.h"
#include "ui/modelDocSketch.h"
#include "ui/skUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiSketchAddConstraintCommand.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <memory>

namespace {
// A new leg runs this far beyond its offset point, away from the surface.
constexpr double kLegLength = 0.2;

// Selected sketch items (points and segments), most recent first.
std::vector<uoSelectedObj_c*> selectedSketchItems(uiSelectionMan_c* sel) {
    std::vector<uoSelectedObj_c*> out;
    if (!sel) return out;
    // Faces, planes and other items without a sketch entity are dropped here, which is why callers
    // dereference the entity of a listed item without testing it.
    for (uoSelectedObj_c* o : sel->getSelectedObjects(-1))
        if (uoSelectedObj_c::sketchEntityOf(o)) out.push_back(o);
    return out;
}

// The surface a face or reference plane stands for: the reference plane is
// preferred. Null when neither is selected.
uoSelectedObj_c* selectedSurface(uiSelectionMan_c* sel) {
    if (!sel) return nullptr;
    std::vector<uoSelectedObj_c*> planes = sel->getSelectedObjects(uoSelType_datumPlane);
    // A plane wins even over a face selected after it.
    if (!planes.empty()) return planes.front();
    std::vector<uoSelectedObj_c*> faces = sel->getSelectedObjects(uoSelType_face);
    return faces.empty() ? nullptr : faces.front();
}
}  // namespace

// Every way out of the resolution goes through here: what the attempt added
// to the sketch is handed to the caller on success and taken back on
// failure, so a failed resolution leaves the sketch as it found it.
int rtuiARConversionCmd_c::getStartAndEndPoints(sgPointHandle& start, sgPointHandle& end, sgSplineHandle&,
                                                std::vector<sgEntHandle*>& targets, skUndoObject** undo,
                                                sgEntHandle* given, bool flag) {
    // The cases are tried in a fixed order and the first that fits decides: a guideline, a point
    // to a surface, two points, and last a start point with an end line. A selected axis can
    // supply that line and start when a guide spline is known. Apart from two early returns, exits
    // go through resolved or failed, and a new case should too.
    moFabricatedRoute_c* route = getRouteModel();
    sgSketch* routeSketch = route ? route->getRouteSketch() : nullptr;
    uoSketch* edit = modelDocSketch_c::moSketchInProgr(m_assemblyDoc);
    sgSketch* editSketch = edit ? edit->getSketch() : nullptr;
    if (!routeSketch || !editSketch) return 0;

    // Stays empty until something is about to change. A resolution that only reads the selection
    // therefore hands the caller a null undo object, and the caller makes its own if it needs one.
    std::unique_ptr<skUndoObject> attempt;
    // Made before the first change to the sketch.
    auto beginChange = [&] {
        if (!attempt)
            attempt.reset(new skUndoObject(m_assemblyDoc, editSketch, uiUndoObject_c::nameOfString(kStrAutoRoute), 0,
                                           nullptr, 1));
    };
    auto resolved = [&] {
        // Ownership passes to the caller. If no place for it was given, the object is freed on
        // return and the changes stay in the sketch.
        if (undo) *undo = attempt.release();
        return 1;
    };
    auto failed = [&] {
        if (attempt) attempt->undo();
        return 0;
    };

    uiSelectionMan_c* sel = m_assemblyDoc->getSelectionMan();
    std::vector<uoSelectedObj_c*> items = selectedSketchItems(sel);

    // The route-through-clip command routes one spline at a time: the
    // other selected splines are let go.
    if (isRouteThroughClipCmd() && items.size() > 1) {
        // The newest item is kept whatever its type, and so are older points and lines. With
        // spline B newest, then point P and spline A, the list becomes B, P.
        uoSelectedObj_c* newest = items.front();
        std::vector<uoSelectedObj_c*> kept;
        for (uoSelectedObj_c* o : items) {
            if (o != newest && uoSelectedObj_c::sketchEntityOf(o)->getType() == sgEntHandle::typeSpline) {
                sel->remove(o);
                onExtraSplineDeselected();
            } else {
                kept.push_back(o);
            }
        }
        // The removed items are out of the list from here on, so the code below does not reach
        // them again.
        items.swap(kept);
    }

    sgSplineHandle guideSpline;
    if (!items.empty() || (given && given->isValid())) {
        // A valid given entity goes before the selection. If it is missing or invalid, the
        // condition above ensures that the list has a front item.
        sgEntHandle* e = given && given->isValid() ? given : uoSelectedObj_c::sketchEntityOf(items.front());
        // Kept for the axis case further down, which runs only when a guide spline is known.
        if (e->getType() == sgEntHandle::typeSpline) guideSpline = sgSplineHandle(*e);
        // A guideline already has both ends, so it resolves at once with no change to the sketch
        // and no targets.
        if (e->isTempRatsEnt()) {
            sgSegmentHandle guideline(*e);
            start = guideline.getStartPointHandle();
            end = guideline.getEndPointHandle();
            return resolved();
        }
        if (e->getType() == sgEntHandle::typeLine) {
            sgLineHandle line(*e);
            setNewLine(line);
        }
    }

    sgLineHandle endLine;
    int converted = 0;
    uoSelectedObj_c* newest = sel->getLastSelected();
    // Only the item selected last opens the surface case. A face picked before a point does not,
    // though it is still in the selection.
    const int newestType = newest ? newest->getSelType() : uoSelType_none;
    if (newestType == uoSelType_face || newestType == uoSelType_datumPlane) {
        // Must come before the call, because resolvePointToSurface adds points, lines and
        // dimensions and does not take them back itself when it fails.
        beginChange();
        int r = resolvePointToSurface(start, end, targets);
        if (r == 1) return resolved();
        // An earlier leg to the same surface took the new distance: that
        // change stays, as a step of its own that undo takes back, and
        // nothing is left to generate.
        if (r == 2) {
            // The step is pushed here because the 0 returned next tells the caller that there is
            // nothing to generate, and the caller gets no undo object to push.
            if (undo && !m_skipUndoPush && attempt) m_assemblyDoc->getUndoStack()->push(attempt.release());
            return 0;
        }
        return failed();
    }
    if (sgEntHandle* seg = newestType == uoSelType_sketchSegment ? uoSelectedObj_c::sketchEntityOf(newest) : nullptr) {
        if (seg->getSketch() != editSketch) {
            // A line of another sketch is brought into the sketch being edited.
            if (seg->getType() != sgEntHandle::typeLine) return failed();
            beginChange();
            if (m_assemblyDoc->getEditTargetModel()) {
                // The converted entity is a new object owned here. The line handle is copied from
                // it before it is freed.
                std::unique_ptr<sgEntHandle> made(uiSketchAddConstraintCommand_c::doConvertSelection(edit, newest));
                if (made) {
                    endLine = sgLineHandle(*made);
                    setRouteLine(endLine);
                    converted = 1;
                }
            }
        } else {
            // The check works on a clone, so the selected item's own handle is not passed to it.
            // The clone is freed at the end of this block.
            std::unique_ptr<sgEntHandle> clone(seg->clone());
            if (!isEndSegmentAccepted(clone.get())) return failed();
            endLine = sgLineHandle(*clone);
        }
    }

    std::vector<uoSelectedObj_c*> points = sel->getSelectedObjects(uoSelType_sketchPoint);
    // Two points settle the matter even if an end line was found above. The point selected later
    // becomes the start and the earlier one the end; routeFlexBetweenSelectedPoints swaps them
    // when it generates.
    if (points.size() == 2) {
        start = sgPointHandle(*uoSelectedObj_c::sketchEntityOf(points[0]));
        end = sgPointHandle(*uoSelectedObj_c::sketchEntityOf(points[1]));
        if (!isAcceptableRoutePoint(start) || !isAcceptableRoutePoint(end)) return failed();
        return resolved();
    }
    // One point is the start and still needs an end line. With three or more, no start is taken
    // from the points.
    if (points.size() == 1) start = sgPointHandle(*uoSelectedObj_c::sketchEntityOf(points[0]));

    std::vector<uoSelectedObj_c*> axes = sel->getSelectedObjects(uoSelType_datumAxis);
    if (!axes.empty()) {
        CObject* o = axes.front()->getObject();
        auto* axis = o && o->IsKindOf(RUNTIME_CLASS(moCompRefAxis_c)) ? static_cast<moCompRefAxis_c*>(o) : nullptr;
        // An axis that is already known is kept, so a later selection does not replace it.
        if (!isClipAxisKnown()) setClipAxisFromSelection(axis && axis->isRefAxis() ? axis : nullptr);
        if (guideSpline.isValid()) {
            if (!axis || !axis->isRefAxis()) {
                ui_MessageBoxId(kMsgNotAComponentAxis, MB_ICONEXCLAMATION);
                // Going through failed also takes back a line that may have been converted above.
                return failed();
            }
            int found = 0;
            if (!converted) {
                double value = 0.0;
                // The diameter of the guide spline goes into the search for a line on the clip
                // axis; if the call leaves the value alone, 0 is used.
                route->getLineValue(&guideSpline, moBaseRouteProperty_c::valDiameter, &value);
                if (std::unique_ptr<sgEntHandle> onAxis{findLineOnClipAxis(axis, value)}) {
                    endLine = sgLineHandle(*onAxis);
                    found = endLine.isValid();
                }
            }
            int madeLine = 0;
            // The axis is converted into a new line only when no line on it was found, so an
            // existing line is reused instead of doubled.
            if (!found && m_assemblyDoc->getEditTargetModel()) {
                beginChange();
                std::unique_ptr<sgEntHandle> made(
                    uiSketchAddConstraintCommand_c::doConvertSelection(edit, axes.front()));
                if (made) {
                    endLine = sgLineHandle(*made);
                    setRouteLine(endLine);
                    madeLine = 1;
                }
            }
            if (found || madeLine) {
                sgPointHandle clipStart;
                sgPointHandle answered =
                    getClipLineStartPoint(clipStart, &guideSpline, endLine.isValid() ? &endLine : nullptr, flag);
                // The point written to clipStart has priority, and the returned one is used only
                // when that is invalid. If neither is valid, the start picked by the user stays.
                if (!clipStart.isValid()) clipStart = answered;
                if (clipStart.isValid()) start = clipStart;
            }
        }
    }

    // The end is the line's end nearer the start (its first point on a tie).
    if (!endLine.isValid() || !start.isValid()) return failed();
    // With the start at x = 0 and a line from x = 3 to x = 1 the distances are 3 and 1, so the
    // line's second point becomes the end.
    mgPoint_c p = start.getPoint();
    sgPointHandle a = endLine.getStartPointHandle(), b = endLine.getEndPointHandle();
    end = p.distance(a.getPoint()) <= p.distance(b.getPoint()) ? a : b;
    return resolved();
}

// Returns 0 on failure, 1 when both ends are resolved and 2 when an existing dimension took the
// new distance. The caller must have an undo object ready. On 1, targets receives two handles the
// caller has to free: the surface entity first, then the point.
int rtuiARConversionCmd_c::resolvePointToSurface(sgPointHandle& start, sgPointHandle& end,
                                                 std::vector<sgEntHandle*>& targets) {
    uiSelectionMan_c* sel = m_assemblyDoc->getSelectionMan();
    uoSketch* edit = modelDocSketch_c::moSketchInProgr(m_assemblyDoc);
    moFabricatedRoute_c* route = getRouteModel();
    sgSketch* routeSketch = route ? route->getRouteSketch() : nullptr;

    std::vector<uoSelectedObj_c*> points = sel->getSelectedObjects(uoSelType_sketchPoint);
    if (!points.empty()) {
        sgEntHandle* p = uoSelectedObj_c::sketchEntityOf(points.front());
        // The value -2 means that no earlier surface point is remembered. Any other value replaces
        // the index of the picked point, within the same sketch.
        start = sgPointHandle(p->getSketch(), m_lastSurfacePoint != -2 ? m_lastSurfacePoint : p->getIndex());
    }

    uoSelectedObj_c* surface = selectedSurface(sel);
    CObject* so = surface ? surface->getObject() : nullptr;
    mgPlane_c target(mgPoint_c(0, 0, 0), mgUnitVector_c());
    if (so && so->IsKindOf(RUNTIME_CLASS(moRefPlane_c))) target = static_cast<moRefPlane_c*>(so)->getPlane();
    else if (so && so->IsKindOf(RUNTIME_CLASS(moFace_c))) static_cast<moFace_c*>(so)->getPlane(&target);
    const mgUnitVector_c normal = target.normal();

    if (!start.isValid()) return 0;
    suDynamicArray<sgEntHandle> using_;
    // Only entities accepted by the filter are counted. The first of them is read below only when
    // k is above 0.
    const int k = start.getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &using_);

    // A leg to this surface exists already: only its distance changes.
    auto reuseDimensionOn = [&](const sgEntHandle& ent) {
        // Looks through the entity's displayed dimensions for one measured to the target plane and
        // gives it the current offset. Answers 1 when one was found and 0 otherwise.
        sgSketch* sk = ent.getSketch();
        std::vector<int> dims;
        if (!sk) return 0;
        sk->getDisplayDims(ent, &dims);
        for (int di : dims) {
            const sgDimension_s* d = sk->getDisplayDim(di);
            // The second entity is read next, so a dimension with fewer than two is passed over.
            if (!d || d->entCount < 2) continue;
            sg3DPlaneHandle plane(d->ents[1]);
            // Planes are compared by position, not by identity, so a dimension to another plane
            // entity lying in the same place matches too.
            if (!plane.isValid() || !plane.getPlane().isCoincidentWith(target)) continue;
            m_dimension = distanceDimensionOf(sk, di);
            setDimensionValue(m_offsetValue);
            return 1;
        }
        return 0;
    };
    // The point itself is tried first, then the first entity attached to it. This comes before any
    // geometry is added, so reusing a leg does not create a second one.
    if (reuseDimensionOn(start)) return 2;
    if (k > 0 && reuseDimensionOn(using_[0])) return 2;

    // The foot of the start on the surface, along the surface's normal.
    mgPoint_c foot;
    // The projection is tried along the normal and then against it, and the resolution fails only
    // if neither gives a foot.
    if (!target.projectToPlaneOnViewLine(start.getPoint(), normal, &foot) &&
        !target.projectToPlaneOnViewLine(start.getPoint(), -normal, &foot))
        return 0;
    // For a surface at z = 0 with its normal along +z, a start at (1, 2, 5) and an offset of 0.1,
    // the foot is (1, 2, 0), the offset point (1, 2, 0.1) and the outer point (1, 2, 0.3).
    const mgPoint_c offsetPoint = foot + normal * m_offsetValue;
    const mgPoint_c outer = offsetPoint + normal * kLegLength;

    // The route already leaves the start square to the surface: the start
    // itself moves to the offset point.
    if (k > 0) {
        sgSegmentHandle first(using_[0]);
        // Only the first attached segment is tested. If it is not parallel to the normal, a new
        // leg is made even when another segment at the point would be.
        if ((first.getEndPoint() - first.getStartPoint()).isParallelTo(normal) == 1) {
            std::unique_ptr<sgEntHandle> surfaceEnt(uiSketchAddConstraintCommand_c::doConvertSelection(edit, surface));
            // Tested before the start is moved, so a surface that cannot be converted leaves the
            // point where it was.
            if (!surfaceEnt) return 0;
            // No geometry is added for the leg here: start and end are handles to the same sketch
            // point.
            end = start;
            m_currentSurfacePoint = start.getIndex();
            targets.push_back(surfaceEnt.release());
            targets.push_back(start.clone());
            start.set(offsetPoint);
            return 1;
        }
    }

    // A new leg from the offset point out along the normal.
    sgPointHandle a = routeSketch->addNewPointH(offsetPoint, 1), b = routeSketch->addNewPointH(outer, 1);
    // The leg runs from the offset point to the outer one. The route joins it at the outer point,
    // and the offset point is the one paired with the surface in targets.
    sgLineHandle leg(routeSketch, routeSketch->addLine(a, b));
    a.makeSelfPermanent();
    b.makeSelfPermanent();
    leg.makeSelfPermanent();
    end = b;
    m_currentSurfacePoint = a.getIndex();
    // A null result is acted on only further down, when the points and the leg already exist. The
    // 0 returned then makes the caller undo them.
    std::unique_ptr<sgEntHandle> surfaceEnt(uiSketchAddConstraintCommand_c::doConvertSelection(edit, surface));

    if (!m_dimension) {
        if (!surfaceEnt) return 0;
        // The leg stands square to its surface.
        routeSketch->addConstraint(sgConstraintPerpendicular, &leg, surfaceEnt.get());
    } else {
        // The distance of an earlier attempt carries over to the new leg.
        sgSketch* dimSketch = m_dimension->getSketch();
        const sgDimension_s* d = m_dimension->getRecord();
        // The earlier distance is carried over only from a live record whose first entity is a
        // point. Otherwise that dimension is left untouched.
        if (dimSketch && d && !d->deleted && d->entCount > 0 && d->ents[0].getType() == sgEntHandle::typePoint) {
            // The value and the other entity are copied out of the record, so adding and deleting
            // dimensions below cannot change them.
            const double kept = d->value;
            if (d->entCount > 1 && d->ents[1].isValid()) {
                const sgEntHandle other = d->ents[1];
                // Offset from the earlier dimension's other entity.
                routeSketch->addConstraint(sgConstraintParallel, &leg, &other);
                int di = routeSketch->addDisplayDim(sgDimension_s::distance, &leg, &other, kept, 1, leg.findMidPoint());
                if (moDisplayDistanceDim_c* second = distanceDimensionOf(routeSketch, di)) {
                    second->setFeatureOwner(routeSketch, 1);
                    second->setIncludeCovering(m_includeCovering);
                    second->setRouteCenterlineDim(m_useCenterlineDim);
                    m_secondDimension = second;
                }
            }
            // The old dimension goes only after its value has been used for the new one. The
            // member is cleared with it, so that it does not refer to a deleted dimension.
            dimSketch->deleteDispDim(m_dimension->getIndex());
            m_dimension = nullptr;
        }
        if (!surfaceEnt) return 0;
    }
    // The order matches the branch that moves the start: surface first, point second. release()
    // makes the caller the owner.
    targets.push_back(surfaceEnt.release());
    targets.push_back(a.clone());
    return 1;
}

// Finds the object that stands for a displayed dimension, or makes one. The result sits in the
// list of the sketch being edited, so callers must not free it. Without a sketch in progress, or
// with a negative index, the answer is null.
moDisplayDistanceDim_c* rtuiARConversionCmd_c::distanceDimensionOf(sgSketch* sketch, int index) {
    uoSketch* edit = modelDocSketch_c::moSketchInProgr(m_assemblyDoc);
    if (!edit || !sketch || index < 0) return nullptr;
    suObList& dims = edit->getDisplayDims();
    for (POSITION pos = dims.GetHeadPosition(); pos;) {
        CObject* o = dims.GetNext(pos);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moDisplayDistanceDim_c))) continue;
        auto* d = static_cast<moDisplayDistanceDim_c*>(o);
        // Both must match, since the same index can occur in two sketches.
        if (d->getSketch() == sketch && d->getIndex() == index) return d;
    }
    // Names count from one while indices count from zero: index 0 becomes D1 and index 4 becomes
    // D5.
    auto* d = new moDisplayDistanceDim_c(sketch, index, CString(L"D" + std::to_wstring(index + 1)));
    dims.AddTail(d);
    return d;
}

void rtuiARConversionCmd_c::collectSelectedSketchItems(suObList& selected, std::vector<long>& types,
                                                       std::vector<long>& indices) {
    // The old contents are dropped even when the list holds nothing usable, so the caller's values
    // do not survive the call.
    types.clear();
    indices.clear();
    for (POSITION pos = selected.GetHeadPosition(); pos;) {
        CObject* o = selected.GetNext(pos);
        auto* item = o && o->IsKindOf(RUNTIME_CLASS(uoSelectedObj_c)) ? static_cast<uoSelectedObj_c*>(o) : nullptr;
        sgEntHandle* e = uoSelectedObj_c::sketchEntityOf(item);
        // This is a range test on the entity type numbers, so it depends on the order of the
        // enumerators. Changing that order changes what passes.
        if (!e || e->getType() < sgEntHandle::typePoint || e->getType() > sgEntHandle::typeSpline) continue;
        // Type and index are added together, which keeps the two vectors the same length and entry
        // i of both on the same item, in list order.
        types.push_back(e->getType());
        indices.push_back(e->getIndex());
    }
    // The selection is cleared last, after everything needed has been read from its items.
    if (uiSelectionMan_c* sel = m_assemblyDoc ? m_assemblyDoc->getSelectionMan() : nullptr)
        sel->clear(1, 1, 1, 0, 0, 1);
}

// Works only for the route-through-clip command and adds to out without emptying it first. The
// newest selected sketch item has to be the spline; otherwise nothing is added.
void rtuiARConversionCmd_c::collectSegmentsAtSplineEnds(suDynamicArray<sgEntHandle>* out) {
    if (!out || !isRouteThroughClipCmd() || !m_assemblyDoc) return;
    std::vector<uoSelectedObj_c*> items = selectedSketchItems(m_assemblyDoc->getSelectionMan());
    if (items.empty()) return;
    sgSplineHandle spline(*uoSelectedObj_c::sketchEntityOf(items.front()));
    if (!spline.isValid()) return;
    for (const sgPointHandle& p : {spline.getStartPointHandle(), spline.getEndPointHandle()}) {
        suDynamicArray<sgEntHandle> at;
        // The spline itself uses its end point, so a count of 1 means that nothing else is joined
        // there.
        if (p.getEntitiesUsingPoint(-1, 0, nullptr, &at) <= 1) continue;
        for (int i = 0; i < at.count(); ++i) {
            sgEntHandle e = at[i];
            if (e.isConstructionGeom() || e == spline) continue;
            // A segment is added only when the marking call answers 1; any other answer leaves it
            // out.
            if (markSegmentForClipRouting(&e, 1) == 1) out->add(e);
        }
    }
}

void rtuiARConversionCmd_c::freeEndTargetPair(std::vector<sgEntHandle*>& targets) {
    // Only a complete pair is freed. The vector keeps its two entries, now null, so a second call
    // does no harm, but a caller must not read the targets afterwards.
    if (targets.size() != 2) return;
    delete targets[0];
    delete targets[1];
    targets[0] = targets[1] = nullptr;
}

int rtuiARConversionCmd_c::areEndsJoinedBySegment(sgPointHandle first, sgPointHandle second) {
    // A point compared with itself would share all its own segments and look joined, so that case
    // answers 0 at once.
    if (!first.isValid() || !second.isValid() || first.isSame(second)) return 0;
    suDynamicArray<sgEntHandle> a, b;
    first.getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &a);
    second.getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &b);
    // One entity used by both points is enough. If the first point has L1 and L2 and the second L2
    // and L3, the shared L2 gives 1.
    for (const sgEntHandle& x : a)
        for (const sgEntHandle& y : b)
            if (x == y) return 1;
    return 0;
}

// The tangent point of a bend (a point that ends exactly one arc of the
// route) cannot be where a route starts or ends.
int rtuiARConversionCmd_c::isAcceptableRoutePoint(sgPointHandle point) {
    suDynamicArray<sgEntHandle> arcs;
    // Only a count of exactly one arc refuses the point: none or two arcs are accepted.
    return point.getEntitiesUsingPoint(sgEntHandle::typeArc, 0, isRouteSketchEntityUsable, &arcs) == 1 ? 0 : 1;
}

moBaseRouteProperty_c* rtuiARConversionCmd_c::getLineRouteProperty(sgEntHandle* entity) {
    moFabricatedRoute_c* route = getRouteModel();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    if (!entity || !map) return nullptr;
    // Anything but a point is looked up directly. A point has no lookup of its own here and is
    // judged by the lines that meet at it.
    if (entity->getType() != sgEntHandle::typePoint) return map->getProperty(entity);
    suDynamicArray<sgEntHandle> lines;
    sgPointHandle(*entity).getEntitiesUsingPoint(sgEntHandle::typeLine, 0, isRouteSketchEntityUsable, &lines);
    moBaseRouteProperty_c* found = nullptr;
    for (const sgEntHandle& line : lines) {
        found = map->getProperty(&line);
        // One line without a property makes the whole answer null. If all lines have one, that of
        // the last line is returned, and a point without lines gives null.
        if (!found) return nullptr;
    }
    return found;
}
