#pragma once
// Pipe runs to slope: straight lines along X in the route sketch, each with
// a route property, a flange fitting at the fixed end, the route document
// active on the top document and the Top plane (normal +Y) to slope on.
#include "afx/suObList.h"
#include "fabrication/pipeSlopeHelper.h"
#include "fabrication/rtuiPipeSlopeCmd.h"
#include "fabrication/spoolFixture.h"
#include "model/moPlaneRef.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moPipeSlopeMgr.h"
#include "sketch/sgDimension.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSketch.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class pipeSlopeFixture : public spoolFixture {
protected:
    void SetUp() override {
        spoolFixture::SetUp();
        routeDoc = std::make_unique<uiRouteFab_c>(route(), top());
        top()->setActiveRoute(routeDoc.get());
        route()->setPipeSlopeMgr(new moPipeSlopeMgr_c);
        setDecimals(2);
        // The slope page is used while the route sketch is being edited.
        top()->setSketchInProgress(new uoSketch(top(), nullptr, sketch()));
    }
    void TearDown() override {
        top()->setSketchInProgress(nullptr);
        top()->setActiveRoute(nullptr);
        lineList.deleteAll();
        spoolFixture::TearDown();
    }
    void setDecimals(int d) { routeAssembly()->setDefaultLengthUnit(moLengthUnit_c(1000.0, d)); }

    // A run of n lines of length `each` along X from the origin; a flange
    // at the origin unless free. Lines carry the diameter as size. A run
    // started at height z, and one that also rises dz along Z on each line
    // (off the axes), keeps clear of runs made before it.
    void buildRun(int n, double each = 1.0, bool flange = true, double size = 0.0889, double z = 0.0, double dz = 0.0) {
        pts.clear();
        lines.clear();
        for (int i = 0; i <= n; ++i) pts.push_back(point(i * each, 0, z + i * dz));
        for (int i = 0; i < n; ++i) {
            lines.push_back(line(pts[i], pts[i + 1]));
            lineProperty(lines.back(), 100 + static_cast<unsigned>(i), size, 0.1143);
        }
        if (flange) fittingAt(pts[0], L"FLG");
        selectLines(lines);
    }
    void selectLines(const std::vector<int>& which) {
        lineList.deleteAll();
        for (int l : which) lineList.AddTail(new sgLineHandle(sketch(), l));
    }
    // The same lines also selected in the top document, as the slope page
    // leaves them for an edit.
    void selectInDocument(const std::vector<int>& which) {
        selectLines(which);
        uiSelectionMan_c* sel = top()->getSelectionMan();
        sel->clear(1, 1, 1, 0, 0, 1);
        for (int l : which) sel->submit(new uoSelSketchSegment_c(sgLineHandle(sketch(), l)), 1, 0);
    }
    sgPointHandle P(int i) const { return sgPointHandle(sketch(), i); }
    sgLineHandle L(int i) const { return sgLineHandle(sketch(), i); }

    int add(const wchar_t* text, unsigned* error = nullptr, int flip = 0, int fixedPoint = -1) {
        rtuiPipeSlopeCmd_c cmd(top());
        CString t(text);
        unsigned e = 0;
        sgPointHandle fixed = P(fixedPoint < 0 ? pts[0] : fixedPoint);
        const int r = cmd.addSlope(lineList, &topPlane, fixed, t, flip, e);
        if (error) *error = e;
        lastText = t;
        return r;
    }
    int stackSize() { return top()->getUndoStack()->size(); }
    int undo() { return top()->getUndoStack()->pop(); }

    // What a user sees of the route: live points, lines, relations, display
    // dimensions, weld gaps and slope entries.
    std::string digest() {
        std::string s;
        char buf[160];
        sgSketch* sk = sketch();
        for (sgPointHandle p = sk->pointBegin(); p != sk->pointEnd(); sk->nextHandle(p)) {
            const mgPoint_c q = p.getPoint();
            std::snprintf(buf, sizeof buf, "p%d %.9f %.9f %.9f\n", p.getIndex(), q.x(), q.y(), q.z());
            s += buf;
        }
        for (sgLineHandle l = sk->lineBegin(); l != sk->lineEnd(); sk->nextHandle(l)) {
            std::snprintf(buf, sizeof buf, "l%d %d-%d c%d\n", l.getIndex(), l.getStartPointHandle().getIndex(),
                          l.getEndPointHandle().getIndex(), l.isConstructionGeom());
            s += buf;
        }
        for (int i = 0; i < sk->relationCount(); ++i)
            if (const sgRelation_s* r = sk->getRelation(i); r && !r->deleted) {
                std::snprintf(buf, sizeof buf, "r%d", r->kind);
                s += buf;
                for (int k = 0; k < r->entCount; ++k) s += " " + std::to_string(r->ents[k].getIndex());
                s += "\n";
            }
        for (int i = 0; i < sk->displayDimCount(); ++i)
            if (const sgDimension_s* d = sk->getDisplayDim(i); d && !d->deleted)
                s += "d" + std::to_string(d->kind) + "\n";
        for (const moWeldGap_s& g : route()->getWeldGapMgr().getAllWeldGaps()) {
            std::snprintf(buf, sizeof buf, "g%d@%d %.6f %d\n", g.lineIndex, g.pointIndex, g.gap, g.applies);
            s += buf;
        }
        s += "slopes " + std::to_string(route()->getPipeSlopeMgr()->entries().size()) + "\n";
        return s;
    }
    // A weld gap list of two: `gap` at point `at`, empty at the other end.
    void weldGap(int lineIndex, int at, double gap, int applies = 1) {
        sgLineHandle l(sketch(), lineIndex);
        const int other = l.getStartPointHandle().getIndex() == at ? l.getEndPointHandle().getIndex()
                                                                   : l.getStartPointHandle().getIndex();
        moWeldGap_s g;
        g.lineIndex = lineIndex;
        g.pointIndex = l.getStartPointHandle().getIndex();
        g.gap = g.pointIndex == at ? gap : 0.0;
        g.applies = g.pointIndex == at ? applies : 1;
        route()->getWeldGapMgr().addWeldGap(g);
        g.pointIndex = l.getEndPointHandle().getIndex();
        g.gap = g.pointIndex == at ? gap : 0.0;
        g.applies = g.pointIndex == at ? applies : 1;
        (void)other;
        route()->getWeldGapMgr().addWeldGap(g);
    }

    std::unique_ptr<uiRouteFab_c> routeDoc;
    moPlaneRef_w topPlane{L"Top", mgPlane_c(mgPoint_c(0, 0, 0), mgVector_c(0, 1, 0))};
    std::vector<int> pts, lines;
    suObList lineList;
    CString lastText;
};
