/*
 * Exercises joining two points with a line, merging two points and filleting a corner, calling the
 * generator directly on small sketches whose resulting geometry can be worked out by hand. Every
 * test starts from a sketch holding one port, with a generator that has already read the route's
 * properties. Table-driven cases then begin from a new sketch or from a restored snapshot, so no
 * case sees another's lines. Outcomes are judged by return value, entity counts and handles, and a
 * textual dump of the sketch shows that nothing changed.
 */
#include "app/messageBox.h"
#include "autoRouteFixture.h"
#include "autoroute/uiAutoRouteGenerator.h"
#include "sketch/sgSketchSnapshot.h"
#include "sketch/sketchSupport.h"

#include <string>

// The base generator's own operations, on a piping route of bend radius
// 0.1: the start port runs along +X from C = (0,0,0) to S = (0.3,0,0).
class joiningTest : public autoRouteFixture {
protected:
    void SetUp() override {
        autoRouteFixture::SetUp();
        // The route has to be open before fresh(), which puts its sketch into it.
        openRoute();
        fresh();
    }
    // A new route sketch holding only the start port.
    void fresh() {
        // The sketch is replaced before the port is drawn and the generator built, so both belong
        // to the new one.
        route()->setRouteSketch(new sgSketch());
        start = port(mgPoint_c(0, 0, 0), mgPoint_c(0.3, 0, 0));
        gen = std::make_unique<uiAutoRouteGenerator>(top(), doc.get());
        sgPointHandle s = pt(start.end);
        ASSERT_EQ(gen->readRouteProperties(&s), 1);
    }
    port_s start;
    std::unique_ptr<uiAutoRouteGenerator> gen;
};

TEST_F(joiningTest, LinesBetweenPointsContinueOrReplacePortLines) {
    enum outcome_e { refused, newLine, portExtended, portReplaced };
    struct {
        const char* name;
        bool toHasLine;     // the target point carries a line of its own (towards +Y)
        bool fromIsTarget;  // join the target to S instead of S to the target
        mgPoint_c target;
        // Given to the port line before joining: 2 is the over-defined case, which turns an
        // extension into a replacement.
        int portStatus;
        outcome_e outcome;
    } cases[] = {
        {"straight ahead onto a line: the port line reaches it", true, false, {1, 0, 0}, 0, portExtended},
        {"straight behind: it would run back over the port line", false, false, {-1, 0, 0}, 0, refused},
        {"straight ahead onto a bare point: one line from the far end", false, false, {1, 0, 0}, 0, portReplaced},
        {"straight ahead but the port line is over-defined", true, false, {1, 0, 0}, 2, portReplaced},
        {"to the side: a new line", false, false, {0.3, 1, 0}, 0, newLine},
        {"from a point ahead of the port back to it: the port line reaches it",
         false,
         true,
         {1, 0, 0},
         0,
         portExtended},
    };
    // A join may lengthen the port line or turn it into construction geometry, so each case needs
    // a new sketch.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        sketch()->setEntityStatus(ln(start.line), c.portStatus);
        int target = point(c.target.x(), c.target.y(), c.target.z());
        if (c.toHasLine) line(target, point(c.target.x(), c.target.y() + 1, c.target.z()));
        // Taken after the status and the target's line are set, so a refusal must leave those
        // untouched too.
        std::string before = dumpSketch(*sketch());
        int lines = sketch()->count(1);
        sgPointHandle s = pt(start.end), t = pt(target);
        sgLineHandle out;
        int done =
            c.fromIsTarget ? gen->addLineBetweenPoints(&t, &s, &out, 1) : gen->addLineBetweenPoints(&s, &t, &out, 1);
        EXPECT_EQ(done, c.outcome == refused ? 0 : 1);
        sgLineHandle port = ln(start.line);
        switch (c.outcome) {
        case refused: EXPECT_EQ(dumpSketch(*sketch()), before); break;
        case newLine:
            EXPECT_EQ(sketch()->count(1), lines + 1);
            EXPECT_EQ(out.getStartPointHandle().getIndex(), start.end);
            EXPECT_EQ(out.getEndPointHandle().getIndex(), target);
            EXPECT_EQ(out.isNotPermanent(), 0);
            break;
        // The port line itself is handed back: its end moves from x = 0.3 to x = 1 while its start
        // stays at the origin, and no line is added, whichever way round the points were given.
        case portExtended:
            EXPECT_EQ(out.getIndex(), start.line);
            EXPECT_EQ(sketch()->count(1), lines);
            EXPECT_TRUE(port.getEndPoint().isSame(c.target));
            EXPECT_TRUE(port.getStartPoint().isSame(mgPoint_c(0, 0, 0)));
            EXPECT_EQ(port.isConstructionGeom(), 0);
            break;
        // The old port line survives only as construction geometry. The new line starts at the
        // connection point C, not at S, so it covers the whole stretch from x = 0 to x = 1.
        case portReplaced:
            EXPECT_EQ(port.isConstructionGeom(), 1);
            EXPECT_EQ(out.getStartPointHandle().getIndex(), start.connection);
            EXPECT_EQ(out.getEndPointHandle().getIndex(), target);
            EXPECT_EQ(out.isNotPermanent(), 0);
            break;
        }
    }
}

TEST_F(joiningTest, PointsAreJoinedOnlyInTheSketchBeingEdited) {
    int target = point(1, 0, 0);
    line(target, point(1, 1, 0));
    std::string before = dumpSketch(*sketch());
    // With no sketch available the join must fail before it touches anything; the merge below runs
    // only after this is set back to -1.
    top()->setAnySketchAvailable(0);
    sgPointHandle s = pt(start.end), t = pt(target);
    sgLineHandle out;
    EXPECT_EQ(gen->addLineBetweenPoints(&s, &t, &out, 1), 0);
    EXPECT_EQ(dumpSketch(*sketch()), before);
    top()->setAnySketchAvailable(-1);
    EXPECT_EQ(gen->mergePoints(&s, &t), 1);
    // The first point passed to the merge is the one that disappears.
    EXPECT_EQ(pt(start.end).isValid(), 0);
    // The hold on the target's line is gone again.
    std::vector<int> rels;
    sketch()->getConstraints(ln(1), &rels);
    EXPECT_TRUE(rels.empty());
}

TEST_F(joiningTest, BendFillets) {
    // From S: a line to the side (the bend to fillet), one straight on, and
    // one too short for the radius.
    int side = point(0.3, 1, 0), ahead = point(1, 0, 0), near = point(0.3, 0, 0.05);
    struct {
        const char* name;
        int other;      // the second line runs from S to this point
        int thirdLine;  // a further line at S (-1 none)
        int reportErrors;
        int result;
        bool arcMade;
    } cases[] = {
        {"a right angle", side, -1, 0, 1, true},
        {"collinear lines need no fillet", ahead, -1, 1, 1, false},
        {"a third line at the corner: no fillet", side, ahead, 1, 1, false},
        {"too short, reported", near, -1, 1, 0, false},
        {"too short, silent", near, -1, 0, 0, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<sgSketchSnapshot_c> snap(sketch()->takeSnapshot());
        std::string before = dumpSketch(*sketch());
        // Emptied for each case, so the message count below covers this case alone.
        hostLog_c::get().clear();
        sgLineHandle second(sketch(), line(start.end, c.other));
        second.makeSelfPermanent();
        if (c.thirdLine >= 0) line(start.end, c.thirdLine);
        sgLineHandle first = ln(start.line);
        // A result of 1 also covers corners left without an arc because none is needed; 0 means
        // the fillet did not fit.
        EXPECT_EQ(gen->addBendFillet(&first, &second, c.reportErrors, 1), c.result);
        EXPECT_EQ(sketch()->count(2), c.arcMade ? 1 : 0);
        if (c.arcMade) { EXPECT_NEAR(sgArcHandle(sketch(), 0).getRadius(), 0.1, 1e-12); }
        EXPECT_EQ(logCount("message box 17579 style 0x30"), c.result == 0 && c.reportErrors ? 1 : 0);
        // Takes back the added lines and any arc; the dump then confirms that the next case starts
        // from the same sketch.
        snap->restore();
        EXPECT_EQ(dumpSketch(*sketch()), before);
    }
}
