// Re-use of a route: the name rule, the dimension and length operations,
// the wrapper's records, and the two drops of the drag-and-drop command.
#include "app/uiEnvironment.h"
#include "editing/reuse/reUseDimensions.h"
#include "editing/reuse/reUseRouteAssemblyWrapperCmd.h"
#include "editing/reuse/reUseRouteDragDropCmd.h"
#include "editing/reuse/reUseTubingRouteDragDropCmd.h"
#include "editing/sketchEntityId.h"
#include "model/moBaseConfiguration.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moDisplayDim.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgDimension.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "support/routeFixture.h"
#include "ui/uiBaseView.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSketch.h"
#include "win/files.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {
class reUseTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly();
    }
    moComponent_c* owner() {
        for (moComponent_c* c : top()->getModel()->getComponents())
            if (c->getModel(0) == routeAssembly()) return c;
        return nullptr;
    }
    // The route sketch in edit in the top document (dimensions go there).
    void editRouteSketch() { top()->setSketchInProgress(new uoSketch(top(), owner(), sketch())); }
    // The dimensions on an entity, as records.
    std::vector<const sgDimension_s*> dimsOn(const sgEntHandle& h) {
        std::vector<int> idx;
        sketch()->getDisplayDims(h, &idx);
        std::vector<const sgDimension_s*> out;
        for (int i : idx) out.push_back(sketch()->getDisplayDim(i));
        return out;
    }
};
}  // namespace

// The name a re-used route registers: the owner's name and its separator
// cut away, then a second underscore part; a name without the owner gets
// its separators as dashes. An empty owner text does not occur in a name.
TEST_F(reUseTest, RouteAssemblyNameRule) {
    top()->SetTitle(L"Assem1");
    uiAssemblyDoc_c noModel;
    struct {
        const wchar_t* name;
        uiModelDoc_c* doc;
        const wchar_t* want;
    } cases[] = {
        {L"Route1^Assem1", top(), L"Route1"},
        {L"Route_a_b^Assem1", top(), L"Route_a"},
        {L"Route_a^Assem1", top(), L"Route_a"},
        {L"Route^X", top(), L"Route-X"},
        {L"Route1^Assem1", &noModel, L"Route1-Assem1"},
        {L"Assem1", top(), L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reUseRouteDragDropCmd_c::processAndGetRouteAssemblyName(CString(c.name), c.doc), CString(c.want))
            << toUtf8(c.name);
}

// Curve lengths by the entity's own kind; a length dimension takes the
// given length (a negative one: the entity's own) and is suppressed; a
// span without a second entity is a length dimension; reach-next measures
// on to the far end of the next entity.
TEST_F(reUseTest, DimensionAndLengthOperations) {
    const int a = point(0, 0, 0), b = point(0.3, 0, 0), c = point(0.3, 0.4, 0), d = point(0.3, 0.4, 0.5);
    sgLineHandle l0(sketch(), line(a, b)), l1(sketch(), line(b, c)), l2(sketch(), line(c, d));
    EXPECT_NEAR(entityCurveLength(&l1), 0.4, 1e-12);
    EXPECT_EQ(entityCurveLength(nullptr), 0.0);
    EXPECT_EQ(addEntityLengthDimension(&l0, top(), 0.05), nullptr);  // nothing in edit

    editRouteSketch();
    ASSERT_NE(addEntityLengthDimension(&l0, top(), 0.05), nullptr);
    ASSERT_NE(addEntityLengthDimension(&l1, top(), -1.0), nullptr);
    addSpanDistanceDimension(&l2, nullptr, top(), 0.25, 0);
    for (auto [line, want] : {std::pair{&l0, 0.05}, {&l1, 0.4}, {&l2, 0.25}}) {
        auto dims = dimsOn(*line);
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_NEAR(dims[0]->value, want, 1e-12);
        EXPECT_EQ(dims[0]->suppressed, 3);
    }
    // From the far end of l0 (a) to the far end of l2 past l1 (d).
    addSpanDistanceDimension(&l0, &l1, top(), 0.0, 1);
    sgPointHandle pa(sketch(), a), pd(sketch(), d);
    auto dims = dimsOn(pa);
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_TRUE(dims[0]->ents[1] == pd);
    EXPECT_NEAR(dims[0]->value, std::sqrt(0.09 + 0.16 + 0.25), 1e-12);
    EXPECT_EQ(dims[0]->suppressed, 3);
}

// Records keep their first value and go with clearData (segment lengths
// stay). An entity's length is its record unless the route is electrical,
// else the entity's own curve: an arc is read as an arc, not as the line
// that happens to share its index.
TEST_F(reUseTest, WrapperRecordsAndParentEntityLength) {
    const int a = point(0, 0, 0), b = point(1, 0, 0), c = point(2, 1, 0);
    sgLineHandle l(sketch(), line(a, b));
    sgArcHandle arcH(sgEntHandle(sketch(), arc(b, c, mgPoint_c(1, 1, 0)), sgEntHandle::typeArc));
    ASSERT_EQ(l.getIndex(), arcH.getIndex());
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    w.setdataForEntity(sketchEntityId(l), 0.7, {1, 2});
    w.setdataForEntity(sketchEntityId(l), 0.9, {});
    w.segmentLengths()[4] = 3.0;
    ASSERT_NE(w.getData(sketchEntityId(l)), nullptr);
    EXPECT_EQ(w.getData(sketchEntityId(l))->length, 0.7);
    EXPECT_EQ(w.getData(sketchEntityId(l))->relatedEntityIds.size(), 2u);
    EXPECT_EQ(w.getParentEntityLength(&l), 0.7);
    EXPECT_NEAR(w.getParentEntityLength(&arcH), M_PI / 2, 1e-9);
    EXPECT_EQ(w.getParentEntityLength(nullptr), 0.0);

    route()->setRouteType(moRouteElectrical);
    EXPECT_NEAR(w.getParentEntityLength(&l), 1.0, 1e-12);
    w.clearData();
    EXPECT_EQ(w.getRoute(), nullptr);
    EXPECT_EQ(w.getData(sketchEntityId(l)), nullptr);
    EXPECT_EQ(w.segmentLengths().size(), 1u);
    EXPECT_EQ(w.getParentEntityLength(&l), 0.0);  // no route, no sketch
    EXPECT_EQ(w.getAndsetFixLength(nullptr), 0.0);
}
