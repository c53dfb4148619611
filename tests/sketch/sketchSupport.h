/*
 * Walks a sketch slot by slot and writes a line for each point, segment, relation and dimension,
 * closing with the overall constraint status. Entities name one another as type:index, so the text
 * depends on slot numbers and list order as well as on geometry. Two small builders set up
 * sketches for such comparisons: they add an entity, mark it permanent through a handle and return
 * its index, so points are made first and their indices passed on to make lines.
 */
#pragma once
// Helpers of the sketch tests: a text dump of a whole sketch (every slot,
// flag, use, relation and dimension) so that two states compare exactly.
#include "sketch/gcCurve.h"
#include "sketch/sgDimension.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"

#include <cstdio>
#include <memory>
#include <string>

inline std::string dumpSketch(const sgSketch& sk) {
    std::string s;
    char buf[256];
    // Its own buffer: callers append the flags to text still held in buf.
    auto flags = [](const sgEntHandle& h) {
        char fb[128];
        std::snprintf(fb, sizeof fb, " c%d x%d np%d t%d k%d col%d st%d", h.isConstructionGeom(), h.isExternal(1),
                      h.isNotPermanent(), h.isTempRatsEnt(), h.isContour(), h.getColor(), h.getConstraintStatus());
        return std::string(fb);
    };
    for (int i = 0; i < sk.slotCount(0); ++i) {
        sgPointHandle p(&sk, i);
        // A removed slot still gets a line, so a state where it is gone differs from one where it
        // never existed. Skipping the rest keeps an invalid handle from being asked for its
        // position.
        if (!p.isValid()) {
            s += "p" + std::to_string(i) + " gone\n";
            continue;
        }
        mgPoint_c q = p.getPoint();
        // Seventeen significant digits tell any two different finite doubles apart: 0.1 + 0.2
        // prints as 0.30000000000000004 and 0.3 as 0.29999999999999999.
        std::snprintf(buf, sizeof buf, "p%d (%.17g %.17g %.17g) type %d", i, q.x(), q.y(), q.z(), p.getPointType());
        s += std::string(buf) + flags(p) + " uses";
        suDynamicArray<sgEntHandle> ents;
        p.getEntitiesUsingPoint(-1, 8, nullptr, &ents);
        // Uses are written in the order the sketch returns them, unsorted, so a change of order
        // alone makes two dumps differ.
        for (const auto& e : ents) s += " " + std::to_string(e.getType()) + ":" + std::to_string(e.getIndex());
        s += "\n";
    }
    // Type 0, the points, is done above. Types 1 to 3 share the end points and flags; 2 adds its
    // centre, and 3 its through points and end tangents.
    for (int t = 1; t <= 3; ++t)
        for (int i = 0; i < sk.slotCount(t); ++i) {
            sgSegmentHandle e(sgEntHandle(&sk, i, t));
            s += "e" + std::to_string(t) + ":" + std::to_string(i);
            if (!e.isValid()) {
                s += " gone\n";
                continue;
            }
            s += " " + std::to_string(e.getStartPointHandle().getIndex()) + "-" +
                 std::to_string(e.getEndPointHandle().getIndex()) + flags(e);
            if (t == 2) {
                sgArcHandle a(e);
                mgPoint_c c = a.getCenter();
                std::snprintf(buf, sizeof buf, " centre (%.17g %.17g %.17g)", c.x(), c.y(), c.z());
                s += buf;
            }
            if (t == 3) {
                sgSplineHandle sp(e);
                suDynamicArray<sgPointHandle> pts;
                sp.getPointList(&pts);
                s += " through";
                for (const auto& p : pts) s += " " + std::to_string(p.getIndex());
                mgVector_c t0 = sp.getEndTangent(0), t1 = sp.getEndTangent(1);
                std::snprintf(buf, sizeof buf, " tan %d (%.17g %.17g %.17g) (%.17g %.17g %.17g)", sp.getTanCond(),
                              t0.x(), t0.y(), t0.z(), t1.x(), t1.y(), t1.z());
                s += buf;
                // How strongly the ends pull, where other than ordinarily.
                std::unique_ptr<gcCurve_w> curve(sp.getSplineCurve());
                if (curve && (curve->getTangentWeight(0) != 1.0 || curve->getTangentWeight(1) != 1.0)) {
                    std::snprintf(buf, sizeof buf, " pull %.17g %.17g", curve->getTangentWeight(0),
                                  curve->getTangentWeight(1));
                    s += buf;
                }
            }
            s += "\n";
        }
    for (int i = 0; i < sk.relationCount(); ++i) {
        const sgRelation_s* r = sk.getRelation(i);
        // Deleted relations stay in the dump with their flag and entities, so deleting one changes
        // its line without shifting the numbers after it.
        s += "r" + std::to_string(i) + " kind " + std::to_string(r->kind) + " del " + std::to_string(r->deleted);
        for (int k = 0; k < r->entCount; ++k)
            s += " " + std::to_string(r->ents[k].getType()) + ":" + std::to_string(r->ents[k].getIndex());
        s += "\n";
    }
    for (int i = 0; i < sk.displayDimCount(); ++i) {
        const sgDimension_s* d = sk.getDisplayDim(i);
        std::snprintf(buf, sizeof buf, "d%d kind %d value %.17g driving %d del %d", i, d->kind, d->value, d->driving,
                      d->deleted);
        s += buf;
        for (int k = 0; k < d->entCount; ++k)
            s += " " + std::to_string(d->ents[k].getType()) + ":" + std::to_string(d->ents[k].getIndex());
        s += "\n";
    }
    // Written last, so two sketches with equal geometry but a different constraint status still
    // compare unequal.
    s += "status " + std::to_string(sk.getConstrainedStatus()) + "\n";
    return s;
}

// A permanent point.
inline int permanentPoint(sgSketch& sk, double x, double y, double z) {
    int i = sk.addNewPoint(mgPoint_c(x, y, z));
    // The handle needs the index of an existing slot, so the point is added first.
    sgPointHandle(&sk, i).makeSelfPermanent();
    return i;
}

// A permanent line between two points.
inline int permanentLine(sgSketch& sk, int a, int b) {
    // Here a and b are point indices, such as permanentPoint returns, and must belong to this same
    // sketch.
    int i = sk.addLine(a, b);
    sgLineHandle(&sk, i).makeSelfPermanent();
    return i;
}
