// A connection point of a placed component made an in-line fitting of the
// route.
#include "elbows/elbowFixture.h"
#include "routing/moFromToEntry.h"

namespace {
class fittingsAtPoints : public elbowFixture {
public:
    // A from-to list that names other components keeps the connection-point
    // adder from taking the point, so the fitting is made here.
    void routeForOthers() {
        moFromToEntry_s e;
        e.refName[0] = CString(L"Other");
        e.refName[1] = CString(L"Another");
        e.cpointName[0] = e.cpointName[1] = CString(L"C1");
        route->setFromToList({e});
    }
    int olets() const {
        int n = 0;
        for (int i = 0; i < fittingCount(); ++i)
            if (route->getSkConArray().GetAt(i)->IsKindOf(RUNTIME_CLASS(moFabRouteInLineOLetFittingRef_c))) ++n;
        return n;
    }
};
}  // namespace

// The route owns the olet's record; nothing is left without an owner.
TEST_F(fittingsAtPoints, oletGetsItsOletReferenceOwnedByTheRoute) {
    openRoute(0.05, 0.1);
    routeForOthers();
    line(point(-0.5, 0, 0), point(0.5, 0, 0));
    moComponent_c* olet =
        place("O1", libraryPart("olets/weldolet NPS 1 on NPS 2 STD.qmlprt"), {1, 0, 0}, {0, 1, 0}, {0, 0, 0});
    moConnectionPoint_c* cp = olet->getModel(0)->getConnectionPoints().front();
    EXPECT_EQ(doc->addInLineFittingAtCPoint(olet, cp, 1, 0, 0), 1);
    EXPECT_EQ(olets(), 1);
    EXPECT_EQ(fittingCount(), 1);
    EXPECT_EQ(static_cast<moFabRouteCompFactory_c*>(route->getSkConArray().GetAt(0))->getComponent(), olet);
}

// A sketch point already at the connection point is the fitting's point; a
// second call makes no second point and no second record.
TEST_F(fittingsAtPoints, sketchPointIsReusedNeverDuplicated) {
    writeFlange();
    openRoute(0.05, 0.1);
    routeForOthers();
    point(0.05, 0, 0);
    moComponent_c* flange = place("F1", L"C:\\plant\\flange.qmlprt", {1, 0, 0}, {0, 1, 0}, {0, 0, 0});
    moConnectionPoint_c* cp = flange->getModel(0)->getConnectionPoints().front();
    const int points = liveCount(sgEntHandle::typePoint);
    EXPECT_EQ(doc->addInLineFittingAtCPoint(flange, cp, 1, 0, 0), 1);
    EXPECT_EQ(liveCount(sgEntHandle::typePoint), points + 1);  // the stub's free end only
    EXPECT_EQ(segmentsAt(0.05, 0, 0, sgEntHandle::typeLine).size(), 1u);
    const int records = fittingCount();
    EXPECT_EQ(records, 1);
    doc->addInLineFittingAtCPoint(flange, cp, 1, 0, 0);
    EXPECT_EQ(liveCount(sgEntHandle::typePoint), points + 1);
    EXPECT_EQ(fittingCount(), records);
}
