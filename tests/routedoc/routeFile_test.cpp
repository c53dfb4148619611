/*
 * Feeds small JSON assembly documents to readDocument and checks both outcomes: accepted route
 * fields must show up in the route model and its default property, and refused ones must give an
 * exact reason and no model.
 */
#include "model/documentReader.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
// The fields go straight after the route type, so non-empty text must start with its own comma:
// ,"routeSubType":41 ends up as "routeType":6,"routeSubType":41}.
std::string routeFile(const std::string& fields) {
    return R"({"type":"assembly","routeAssembly":true,"routeType":6)" + fields + "}";
}
}  // namespace

TEST(routeFile, RouteFieldsGiveTheRouteModel) {
    docData_s d;
    std::string why;
    ASSERT_TRUE(readDocument(
        routeFile(R"(,"routeSubType":40,"routeValues":{"stubLength":0.025,"bendRadius":0.05,"pipeDiameter":0.01})"),
        L"C:\\r.qmlasm", &d, &why))
        << why;
    // Takes ownership of the raw pointer, so the model is freed even when a later ASSERT returns
    // early.
    std::unique_ptr<moModel_c> m(d.model);
    // Must stop the test on failure, because the static_cast below is unchecked.
    ASSERT_TRUE(isRouteAssembly(m.get()));
    moFabricatedRoute_c* r = static_cast<moRouteAssembly_c*>(m.get())->getRoute();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getRouteType(0), moRouteElectrical);
    EXPECT_EQ(r->getRouteSubType(), moRouteSubTypeDucting);
    EXPECT_DOUBLE_EQ(r->getStubLength(0), 0.025);
    EXPECT_DOUBLE_EQ(r->getBendRadius(0), 0.05);
    EXPECT_DOUBLE_EQ(r->getPipeDiameter(0), 0.01);
    EXPECT_EQ(r->hasRouteSketchFeature(), 1);
    ASSERT_NE(r->getPropertySketchMap(), nullptr);
    // The sub-type and bend radius given once in the document must also reach the default
    // property.
    moBaseRouteProperty_c* p = r->getPropertySketchMap()->getDefaultProperty();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->subType(), moRouteSubTypeDucting);
    EXPECT_DOUBLE_EQ(p->bendRadius(), 0.05);
}

TEST(routeFile, BadRouteFieldsAreRefusedWithAReason) {
    // The last case is written out whole because routeFile always adds a routeType.
    struct {
        std::string doc;
        const char* why;
    } cases[] = {
        {routeFile(R"(,"routeSubType":41)"), "unknown route sub-type"},
        {routeFile(R"(,"routeSubType":"30")"), "unknown route sub-type"},
        {routeFile(R"(,"routeValues":[1,2,3])"), "\"routeValues\" must be an object"},
        {routeFile(R"(,"routeValues":{"bendRadius":-1})"), "route value \"bendRadius\" out of range"},
        {routeFile(R"(,"routeValues":{"bendRadius":"big"})"), "route value \"bendRadius\" must be a number"},
        {routeFile(R"(,"routeValues":{"elbow":1})"), "unknown route value \"elbow\""},
        {routeFile(R"(,"routeValues":{"pipeDiameter":1e300})"), "route value \"pipeDiameter\" out of range"},
        {R"({"type":"assembly","routeAssembly":true,"routeSubType":30})", "route fields without \"routeType\""},
    };
    for (auto& c : cases) {
        // Fresh for each case, so no reason or model carries over from the one before.
        docData_s d;
        std::string why;
        EXPECT_FALSE(readDocument(c.doc, L"C:\\r.qmlasm", &d, &why)) << c.doc;
        EXPECT_EQ(why, c.why) << c.doc;
        EXPECT_EQ(d.model, nullptr);
    }
}
