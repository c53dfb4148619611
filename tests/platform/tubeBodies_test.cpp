// Tube bodies of a multibody tube part by name: any case finds the body, a
// body filed later under a taken name answers once the first one goes.
#include "model/moModel.h"
#include "model/moTubeBodyFeature.h"

#include <gtest/gtest.h>

namespace {
// Goes through fileBody, which either makes a record or hands back the one already filed under
// that name, so comparing the returned pointers tells the two cases apart.
moTubeBodyFeature_c* body(moModel_c& part, const wchar_t* name) {
    moRoutePartFtrFolderInfo_s info;
    info.name = name;
    return moTubeBodyFeature_c::fileBody(&part, info);
}

TEST(tubeBodies, FoundByNameInAnyCaseAndGoneWhenUnfiled) {
    moModel_c part(1);
    moTubeBodyFeature_c* first = body(part, L"Tube1");
    moTubeBodyFeature_c* second = body(part, L"Tube2");
    EXPECT_EQ(body(part, L"TUBE1"), first) << "filing a known name brings its record up to date";
    ASSERT_EQ(part.getTubeBodyFeatures().size(), 2u);
    EXPECT_EQ(part.findTubeBodyFeature(CString(L"tube2")), second);
    // The answer is the number of bodies taken out: 1 here although the case differs from the
    // filed name, and 0 on the repeat below, when no such name is left.
    EXPECT_EQ(moTubeBodyFeature_c::unfileBody(&part, CString(L"tube1")), 1);
    EXPECT_EQ(part.findTubeBodyFeature(CString(L"Tube1")), nullptr);
    EXPECT_EQ(moTubeBodyFeature_c::unfileBody(&part, CString(L"Tube1")), 0);
    EXPECT_EQ(part.findTubeBodyFeature(CString(L"Tube2")), second);
    EXPECT_EQ(part.getTubeBodyFeatures().size(), 1u);
}

TEST(tubeBodies, ABodyOfATakenNameAnswersWhenTheFirstGoes) {
    moModel_c part(1);
    moTubeBodyFeature_c* first = body(part, L"Tube1");
    // Built directly, because fileBody would answer a taken name with the existing record and no
    // second body would ever be filed.
    auto* later = new moTubeBodyFeature_c(CString(L"TUBE1"), part.nextFeatureId(), nullptr);
    part.addTubeBodyFeature(later);
    // The same pointer again must change nothing, so the size of 2 below counts first and later.
    part.addTubeBodyFeature(later);
    ASSERT_EQ(part.getTubeBodyFeatures().size(), 2u) << "a body is filed once";
    EXPECT_EQ(part.findTubeBodyFeature(CString(L"tube1")), first);
    part.deleteTubeBodyFeature(first);
    EXPECT_EQ(part.findTubeBodyFeature(CString(L"tube1")), later);
    part.deleteTubeBodyFeature(later);
    EXPECT_EQ(part.findTubeBodyFeature(CString(L"tube1")), nullptr);
    EXPECT_TRUE(part.getTubeBodyFeatures().empty());
}
}  // namespace
