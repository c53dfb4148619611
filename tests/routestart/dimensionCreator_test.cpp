// Display dimensions made in the sketch being edited, also inside an edit
// target.
#include "model/moDetailCabinet.h"
#include "model/moDisplayDim.h"
#include "model/moRefEntityTag.h"
#include "routedoc/uiSketchDimensionCreator.h"
#include "routestart/routeStartFixture.h"
#include "sketch/sgDimension.h"
#include "ui/uoEntHandle.h"
#include "ui/uoSketch.h"

#include <cmath>

namespace {
int liveDims(const sgSketch& sk) {
    int n = 0;
    for (int i = 0; i < sk.displayDimCount(); ++i) n += sk.getDisplayDim(i)->deleted ? 0 : 1;
    return n;
}
}  // namespace

class dimensionTest : public routeStartFixture {
protected:
    // A route started at FlangeA, its sketch in edit in the route
    // sub-assembly: the stub up from (0,0,0.062), and a second line from
    // the stub's end 0.2 along +X.
    void SetUp() override {
        routeStartFixture::SetUp();
        openPair();
        std::string why;
        ASSERT_EQ(hostRouting_c::startRoute(top(), L"FlangeA", 0.1, 0.0762, kTemplate, &why), 1) << why;
        sgSketch* sk = sketch();
        stubStart = sgPointHandle(sk, sk->lineBegin().getStartPointHandle().getIndex());
        stubEnd = sgPointHandle(sk, sk->lineBegin().getEndPointHandle().getIndex());
        stub = sk->lineBegin();
        stubLength = stub.getStartPoint().distance(stub.getEndPoint());
        sgPointHandle far = sk->addNewPointH(stub.getEndPoint() + mgVector_c(0.2, 0, 0));
        far.makeSelfPermanent();
        across = sgLineHandle(sk, sk->addLine(stubEnd, far));
    }
    moDisplayDim_c* make(uoEntHandle* a, uoEntHandle* b, int update = 1, int pass = 1, uoEntHandle* c = nullptr) {
        uiSketchDimensionCreator_c maker(top(), mgPoint_c(0.05, 0.05, 0.1), a, b, c);
        if (!update) maker.setUpdateGraphics(0);
        return maker.createDimension(pass);
    }
    sgPointHandle stubStart, stubEnd;
    sgLineHandle stub, across;
    double stubLength = 0;
};

// One entity: the plain sketch dimension, in the edit target or not.
TEST_F(dimensionTest, OneEntityGivesThePlainDimension) {
    uoEntHandle line(stub), none;
    const int before = liveDims(*sketch());
    for (uoEntHandle* second : {static_cast<uoEntHandle*>(nullptr), &none}) {
        moDisplayDim_c* d = make(&line, second);
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->isReference());
        EXPECT_EQ(d->getSketch(), sketch());
        EXPECT_EQ(d->getRecord()->kind, sgDimension_s::length);
        EXPECT_DOUBLE_EQ(d->getParameter(), stubLength);
    }
    EXPECT_EQ(liveDims(*sketch()), before + 2);
}

// Two entities inside the edit target (the route sub-assembly) and in the
// assembly's own model: a reference dimension of that model takes the plain
// one's place, name and value; a distance keeps its quadrant, an angle not.
TEST_F(dimensionTest, TwoEntitiesGiveAReferenceDimensionInTheSketch) {
    uoEntHandle a(stubStart), b(stubEnd), l1(stub), l2(across);
    struct case_s {
        const char* what;
        uoEntHandle *first, *second;
        bool ownModel;
        int kind;
        double value;
        int quadrant;
    };
    const case_s cases[] = {
        {"two points in the edit target", &a, &b, false, sgDimension_s::distance, stubLength, 1},
        {"two lines in the edit target", &l1, &l2, false, sgDimension_s::angle, 1.5707963267948966, 0},
        // A line with itself has no distance: its angle, which the caller
        // sets (a slope on one line shows its fall so).
        {"one line twice", &l1, &l1, false, sgDimension_s::angle, 0.0, 0},
        {"two points in the assembly's own model", &a, &b, true, sgDimension_s::distance, stubLength, 1},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.ownModel) top()->setEditTargetModel(nullptr);
        moModel_c* target = top()->getEditTargetModel();
        const int slots = sketch()->displayDimCount(), live = liveDims(*sketch());
        moDisplayDim_c* d = make(c.first, c.second);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->isReference());
        EXPECT_EQ(d->getRefModel(), target);
        EXPECT_EQ(d->getSketch(), sketch());
        EXPECT_EQ(d->getName(), CString(L"D" + std::to_wstring(slots + 1)));
        EXPECT_EQ(d->getRecord()->kind, c.kind);
        EXPECT_NEAR(d->getParameter(), c.value, 1e-12);
        EXPECT_EQ(d->getQuadrant(), c.quadrant);
        EXPECT_EQ(d->getFeatureOwner(), sketch());
        EXPECT_GT(d->getDispObjID(), 0);
        // The plain one is gone from the sketch; one dimension more.
        EXPECT_TRUE(sketch()->getDisplayDim(slots)->deleted);
        EXPECT_EQ(liveDims(*sketch()), live + 1);
    }
    EXPECT_TRUE(logged("reference dimension made 2 pass 1"));
}

// A reference dimension the model shows outside any sketch is filed in its
// detail cabinet; put into the sketch being edited it leaves it, and one
// freed leaves it too.
TEST_F(dimensionTest, AReferenceDimensionLeavesTheDetailCabinetForTheSketch) {
    moModel_c* target = top()->getEditTargetModel();
    moRefEntityTag first, second;
    first.kind = second.kind = moRefEntityTag::kindPoint;
    first.entity = stubStart;
    second.entity = stubEnd;
    moDisplayDim_c* loose = nullptr;
    ASSERT_EQ(makeRefDimTwoEnt(target, first, second, mgPoint_c(0, 0, 0), nullptr, 0, &loose), 1);
    moDetailCabinet_c* cabinet = moDetailCabinet_c::existingOf(target);
    ASSERT_NE(cabinet, nullptr);
    EXPECT_EQ(cabinet->getRefDims(), std::vector<moDisplayDim_c*>{loose});

    uoEntHandle a(stubStart), b(stubEnd);
    moDisplayDim_c* inSketch = make(&a, &b);
    ASSERT_NE(inSketch, nullptr);
    ASSERT_TRUE(inSketch->isReference());
    EXPECT_EQ(cabinet->getRefDims(), std::vector<moDisplayDim_c*>{loose});

    delete loose;
    EXPECT_TRUE(cabinet->getRefDims().empty());
}

// A plane of the sketch is referenced as well: a point and the plane give a
// reference dimension of their distance, not nothing.
TEST_F(dimensionTest, APointAndASketchPlaneGiveAReferenceDimension) {
    const int plane = sketch()->addPlane(mgPlane_c(mgPoint_c(0, 0, 0), mgVector_c(0, 0, 1)));
    ASSERT_GE(plane, 0);
    uoEntHandle a(stubEnd), p(sgEntHandle(sketch(), plane, sgEntHandle::typePlane));
    const int live = liveDims(*sketch());
    moDisplayDim_c* d = make(&a, &p);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isReference());
    EXPECT_EQ(d->getRefModel(), top()->getEditTargetModel());
    EXPECT_NEAR(d->getParameter(), std::fabs(stubEnd.getPoint().z()), 1e-12);
    EXPECT_EQ(liveDims(*sketch()), live + 1);
}

// No dimension: two entities of a sketch that is not 3D, a pair that
// cannot be referenced from the edit target, no sketch in edit; the sketch
// keeps no plain dimension left over.
TEST_F(dimensionTest, RefusalsLeaveNoDimension) {
    uoEntHandle a(stubStart), b(stubEnd);
    const int live = liveDims(*sketch());
    sketch()->set3D(0);
    EXPECT_EQ(make(&a, &b), nullptr);
    EXPECT_EQ(liveDims(*sketch()), live);
    sketch()->set3D(1);

    // An arc cannot be referenced from the edit target.
    sgPointHandle arcStart(sketch(), across.getEndPointHandle().getIndex());
    const mgPoint_c c = arcStart.getPoint() + mgVector_c(0, 0.1, 0);
    sgPointHandle arcEnd2 = sketch()->addNewPointH(c + mgVector_c(0.1, 0, 0));
    int arc = sketch()->addArc(arcStart.getIndex(), arcEnd2.getIndex(), c, mgVector_c(0, 0, 1));
    ASSERT_GE(arc, 0);
    uoEntHandle arcH(sgEntHandle(sketch(), arc, sgEntHandle::typeArc)), lineH(stub);
    EXPECT_EQ(make(&lineH, &arcH), nullptr);
    EXPECT_EQ(liveDims(*sketch()), live);

    top()->setSketchInProgress(nullptr);
    EXPECT_EQ(make(&a, &b), nullptr);
    EXPECT_EQ(liveDims(*sketch()), live);
}

// What reaches the host: the update-graphics flag and the pass-through; the
// third entity changes nothing.
TEST_F(dimensionTest, FlagsReachTheHostAndTheThirdEntityDoesNot) {
    uoEntHandle a(stubStart), b(stubEnd), extra(across);
    moDisplayDim_c* plain = make(&a, &b, 0, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(log().lines()[log().lines().size() - 2].rfind("sketch dimension made D", 0), 0u);
    EXPECT_NE(log().lines()[log().lines().size() - 2].find("graphics 0"), std::string::npos);
    EXPECT_EQ(log().lines().back(), "reference dimension made 2 pass 0");
    moDisplayDim_c* withThird = make(&a, &b, 1, 1, &extra);
    ASSERT_NE(withThird, nullptr);
    EXPECT_EQ(withThird->getRecord()->kind, plain->getRecord()->kind);
    EXPECT_DOUBLE_EQ(withThird->getParameter(), plain->getParameter());
    EXPECT_EQ(withThird->getRecord()->entCount, 2);
}
