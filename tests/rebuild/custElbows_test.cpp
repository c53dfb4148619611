// Arcs no library elbow configuration fits: what the custom and alternate
// elbow flow gives them, and what the elbow step does after.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "geom/mgXform.h"
#include "gfx/moSolidSegmentInfo.h"
#include "model/documentReader.h"
#include "model/mo3DProfileFeature.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moProfileFeature.h"
#include "rebuild/exsitingElbow.h"
#include "rebuild/rebuildFixture.h"
#include "rebuild/uiRouteCustElbowMaker.h"
#include "rebuild/uiRouteCustElbowSave.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/ADisplayError.h"
#include "routeservices/rtErrorManager.h"
#include "routing/moDuctingRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgSketch.h"
#include "ui/su_CDialog.h"
#include "ui/uiDocDrawMan.h"
#include "win/files.h"

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {
const double kPi = std::acos(-1.0);
const wchar_t* kLrSr = L"C:\\library\\piping\\elbows-lr-sr\\90 degree elbow NPS 2 BW.qmlprt";
// The name the flow proposes by itself: the library file's base name with _Local added, in the
// folder of the assembly.
const wchar_t* kCopy = L"C:\\plant\\90 degree elbow NPS 2 BW_Local.qmlprt";

// The kind is not set, so this depends on a new action being a click by default.
dialogAction_s click(int id) {
    dialogAction_s a;
    a.control = id;
    return a;
}
// The kind is written with its full qualification because plain type would name this function.
dialogAction_s type(int id, const wchar_t* text) {
    dialogAction_s a;
    a.kind = dialogAction_s::type;
    a.control = id;
    a.text = text;
    return a;
}

// Sets up a route whose arcs the elbow step has to settle, and the scripted answers for dialog
// 2114. Most tests add an arc, queue the answers, rebuild, and then read the elbows, the arc and
// the log. Others build the elbow maker themselves to hand it records or a file directly.
class custElbowTest : public rebuildFixture {
protected:
    // The custom elbow folder, the kept rectangle, the remember preference and the queued answers
    // are shared by the whole process, so a test must start with them cleared.
    void SetUp() override {
        rebuildFixture::SetUp();
        // The user answers unless a case plays back.
        am_GetApp()->setPlayBack(false);
        // A folder relative to the library path set below; the two together lead to the folder of
        // kLrSr.
        route()->getPropertySketchMap()->getDefaultProperty()->setElbowFolder(L"piping\\elbows-lr-sr");
        route()->setCanCreateLocalFittings(1);
        uiEnvironment_c::get()->setRouteLibPath(L"C:\\library");
        uiEnvironment_c::get()->setBOOL(prefRememberElbowAnswer, 0);
        uiRouteCustElbowMaker_c::forgetCustomElbowFolder();
        uiRouteCustElbowSave::forgetKeptWindowRect();
        su_CDialog::clearAnswers();
    }
    // A bend of the angle (degrees) and radius between two lines along X
    // and then turned in XY; answers the arc.
    sgArcHandle bend(double degrees, double radius, double x0 = 0.0, double y0 = 0.0) {
        const double a = degrees * kPi / 180.0;
        polyline({{x0, y0, 0}, {x0 + 1, y0, 0}, {x0 + 1 + std::cos(a), y0 + std::sin(a), 0}}, radius);
        sgArcHandle last;
        // Takes the last arc of the iteration, which is the one just drawn as long as the sketch
        // lists arcs in the order they were added.
        for (sgArcHandle h = sketch()->arcBegin(); h != sketch()->arcEnd(); sketch()->nextHandle(h)) last = h;
        return last;
    }
    // Every route line and arc gets a segment property of its own.
    moFabRouteProperty_c* segment(const sgEntHandle& ent, unsigned id) {
        auto* p = new moFabRouteProperty_c();
        p->setValue(moBaseRouteProperty_c::valDiameter, kOD);
        // This is the segment's nominal radius and need not equal that of the arc, which several
        // tests draw with 0.1.
        p->setValue(moBaseRouteProperty_c::valBendRadius, kBend);
        p->setElbowFolder(L"piping\\elbows-lr-sr");
        p->setPartFileName(L"piping\\pipes\\pipe ASME B36.10M.qmlprt");
        // Arcs given the same id belong to one segment, and remembered decisions are shared by
        // that id.
        p->setRouteSegmentId(id);
        route()->getPropertySketchMap()->setProperty(ent, p);
        return p;
    }
    // Collects the handles first, so that a loop over them can change properties without walking
    // the sketch at the same time.
    std::vector<sgArcHandle> arcs() {
        std::vector<sgArcHandle> v;
        for (sgArcHandle h = sketch()->arcBegin(); h != sketch()->arcEnd(); sketch()->nextHandle(h)) v.push_back(h);
        return v;
    }
    // Queues one showing of dialog 2114. A rebuild can show it repeatedly, so a test queues as
    // many answers as showings it expects, in that order.
    void answer(std::vector<dialogAction_s> actions, dialogAnswer_s::kind_e end = dialogAnswer_s::ok) {
        su_CDialog::queueAnswer(2114, dialogAnswer_s(end, 0, std::move(actions)));
    }
    // The cast is made only after the runtime class check. A route with no manager, or with one of
    // another class, counts as having no errors.
    size_t routeErrorCount() {
        using namespace Quellmarin::Routing::Errors;
        auto* m = route()->getRouteErrorManager();
        std::vector<ADisplayError*> v;
        if (m && m->IsKindOf(RUNTIME_CLASS(rtErrorManager))) static_cast<rtErrorManager*>(m)->getAllErrors(&v);
        return v.size();
    }
    // Must find an elbow both while it points at the library file and once it points at the _Local
    // copy, as the tests count both this way.
    std::vector<moComponent_c*> elbows() { return components(L"90 degree elbow NPS 2 BW"); }
    // Where a connection point of a component sits in the route assembly.
    static mgPoint_c portOf(const moComponent_c* c, int i) {
        // The point is stored in the part's own coordinates, so the component's transform is
        // applied to it. The index is not checked; callers pass 0 or 1 for a two-ended elbow.
        return c->getTransform().transform(c->getModel(0)->getConnectionPoints()[static_cast<size_t>(i)]->getPoint());
    }
};
}  // namespace

// A 60 degree arc has no match among 90 degree configurations, so the flow must cut a copy. Play
// back answers for the user, hence no queued answers.
TEST_F(custElbowTest, PlayBackMakesTheCustomCopyAloneAndPointsTheElbowAtIt) {
    am_GetApp()->setPlayBack(true);
    sgArcHandle arc = bend(60, kBend);
    rebuild();
    EXPECT_FALSE(logged("dialog 2114 shown"));
    EXPECT_TRUE(logged("file copied " + toUtf8(std::wstring(kLrSr)) + " to " + toUtf8(std::wstring(kCopy))));
    // The copy opens again and holds only the accepted configuration, at
    // the arc's angle, named for lists by its own name.
    docData_s d;
    std::string why;
    // Stops here on failure because the model is used straight after; the reason is printed with
    // it.
    ASSERT_TRUE(loadDocumentFile(kCopy, &d, &why)) << why;
    // Takes over the loaded model, so it is freed when the test ends, even at a failed assertion
    // below.
    std::unique_ptr<moModel_c> copy(d.model);
    ASSERT_TRUE(copy);
    const moConfigurationMgr_c* mgr = copy->configurationMgr();
    // The library file offers both LR and SR; the copy keeps just the one the elbow uses.
    ASSERT_EQ(mgr->count(), 1);
    EXPECT_EQ(mgr->getConfiguration(0)->name, CString(L"LR"));
    EXPECT_EQ(mgr->getConfiguration(0)->alternateName, CString(L"LR"));
    // Looks at the lowest flag bit alone, so other flags may be set or not.
    EXPECT_EQ(mgr->getConfiguration(0)->flags & 1, 1);
    double angle = 0.0;
    ASSERT_TRUE(copy->getProfileFeatures()[0]->getDimension(L"Angle", L"LR", &angle));
    // The bend was drawn with 60 degrees, which is pi/3 or about 1.0472 in the file's radians.
    EXPECT_NEAR(angle, kPi / 3, 1e-9);
    // The elbow points at the copy, its connection points on the arc's ends.
    ASSERT_EQ(elbows().size(), 1u);
    moComponent_c* e = elbows()[0];
    EXPECT_EQ(e->file().CompareNoCase(kCopy), 0);
    const mgPoint_c s = arc.getStartPoint(), t = arc.getEndPoint();
    const mgPoint_c a = portOf(e, 0), b = portOf(e, 1);
    // The elbow may lie either way round, so a port is compared with both ends of the arc and the
    // nearer one counts.
    EXPECT_NEAR(std::min((a - s).length(), (a - t).length()), 0.0, 1e-6);
    EXPECT_NEAR(std::min((b - s).length(), (b - t).length()), 0.0, 1e-6);
    // Needed because the two checks above would also pass with both ports on the same end.
    EXPECT_GT((a - b).length(), 1e-3);
}

// The custom elbow flow may switch the host's updating off (its dialogs
// do); the elbow step forces it on again before the next arc, for the rest
// of the rebuild.
TEST_F(custElbowTest, TheHostsUpdatingIsOnAgainAfterEachCustomElbowFlow) {
    am_GetApp()->setPlayBack(true);
    bend(60, kBend);
    // Shifted by 2 in Y, so the two bends do not touch and the elbow step handles them as separate
    // arcs.
    bend(60, kBend, 0.0, 2.0);
    // Asked once per arc, before its flow: what it finds is what the flow
    // before left; it then switches the updating off as a dialog would.
    struct watching_s : uiRouteFab_c {
        using uiRouteFab_c::uiRouteFab_c;
        std::vector<int> seen;
        int isDuctingForSketchEntity(const sgEntHandle* ent) override {
            // Recorded before the switch is turned off; in the other order the test would read
            // back its own 0.
            seen.push_back(uiEnvironment_c::get()->getUpdateSwitch());
            uiEnvironment_c::get()->setUpdateSwitch(0);
            return uiRouteFab_c::isDuctingForSketchEntity(ent);
        }
    } watching(route(), top());
    // Starting from off makes the first recorded 1 mean something: the step turns updating on even
    // before the first arc.
    uiEnvironment_c::get()->setUpdateSwitch(0);
    // The step is run on this object and not through rebuild(), so that the override above is the
    // one called.
    EXPECT_EQ(watching.updateFabRoute(), 1);
    EXPECT_EQ(watching.seen, (std::vector<int>{1, 1}));
    EXPECT_EQ(elbows().size(), 2u);
    // The rebuild puts back what it found.
    EXPECT_EQ(uiEnvironment_c::get()->getUpdateSwitch(), 0);
}

// One way of answering the dialog and the state expected after it. The file is null when no elbow
// is left, and that check is then skipped.
struct treatment_s {
    const char* what;
    double degrees, radius;
    std::vector<dialogAction_s> actions;
    dialogAnswer_s::kind_e end;
    size_t elbowsLeft;
    const wchar_t* file;  // of the elbow left, when one is
    double arcRadius;     // after the flow
    bool error;           // the arc is a route error
};
// Cases print by name (their padding is no value).
void PrintTo(const treatment_s& c, std::ostream* os) {
    *os << c.what;
}
// Takes over the fixture's SetUp and helpers and adds the case as a parameter.
class custElbowTreatmentTest : public custElbowTest, public ::testing::WithParamInterface<treatment_s> {};

TEST_P(custElbowTreatmentTest, EachTreatmentAndWhatTheElbowStepDoesAfter) {
    const treatment_s& c = GetParam();
    // The handle is kept over the rebuild and read again afterwards, since the flow may change the
    // arc's radius.
    sgArcHandle arc = bend(c.degrees, c.radius);
    answer(c.actions, c.end);
    rebuild();
    EXPECT_EQ(logCount("dialog 2114 shown"), 1);
    // Must stop on a mismatch, because the next line takes the first elbow.
    ASSERT_EQ(elbows().size(), c.elbowsLeft);
    if (c.file) { EXPECT_EQ(elbows()[0]->file().CompareNoCase(c.file), 0); }
    EXPECT_NEAR(sgArcHandle(arc).getRadius(), c.arcRadius, 1e-9);
    EXPECT_EQ(routeErrorCount() > 0, c.error);
    // A second rebuild keeps the elbow the flow gave; an arc left without
    // one is asked about again.
    answer({}, dialogAnswer_s::cancel);
    rebuild();
    // The count covers both rebuilds. A formed bend leaves no elbow, so it is asked about again
    // and the count is 2; an alternate stays at 1.
    EXPECT_EQ(logCount("dialog 2114 shown"), c.elbowsLeft ? 1 : 2);
    EXPECT_EQ(elbows().size(), c.elbowsLeft);
}

// An alternate pulls the arc from 0.1 to the 0.0762 of LR. A formed bend and a cancel both leave
// the radius at 0.1 and no elbow, and differ in that the cancel marks the arc as a route error.
// The custom case has a listed radius but 60 degrees, which the 90 degree file lacks.
INSTANTIATE_TEST_SUITE_P(
    treatments, custElbowTreatmentTest,
    ::testing::Values(treatment_s{"alternate", 90, 0.1, {click(7157)}, dialogAnswer_s::ok, 1, kLrSr, 0.0762, false},
                      treatment_s{"formedBend", 90, 0.1, {click(7158)}, dialogAnswer_s::ok, 0, nullptr, 0.1, false},
                      treatment_s{"custom", 60, 0.0762, {click(4531)}, dialogAnswer_s::ok, 1, kCopy, 0.0762, false},
                      treatment_s{"cancelled", 90, 0.1, {}, dialogAnswer_s::cancel, 0, nullptr, 0.1, true}),
    [](const ::testing::TestParamInfo<treatment_s>& i) { return std::string(i.param.what); });

// Two right angles at (1, 0) and (1, 1) share the middle line. Shrinking both arcs from 0.1 to
// 0.0762 lengthens what is left of that line from 0.8 to 0.8476, so its ends must follow both
// arcs.
TEST_F(custElbowTest, AnAlternateMakesBothArcsOfTheSegmentTangentAfterOneDialog) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}, 0.1);
    // The shared id 7 is what lets the decision for the first arc serve the second.
    for (const sgArcHandle& a : arcs()) segment(a, 7);
    // 16356 is the remember box. Just one answer is queued, as the second arc must be settled
    // without asking.
    answer({click(7157), click(16356)});
    rebuild();
    EXPECT_EQ(logCount("dialog 2114 shown"), 1);
    EXPECT_EQ(uiEnvironment_c::get()->getBOOL(prefRememberElbowAnswer), 1);
    ASSERT_EQ(elbows().size(), 2u);
    // The lines run along X or Y, so a tangent arc has its end radii along an axis too. For a unit
    // vector |x| + |y| is 1 only on an axis; at 45 degrees it would be 1.414.
    for (const sgArcHandle& a : arcs()) {
        EXPECT_NEAR(a.getRadius(), 0.0762, 1e-9);
        // Tangent to its lines: the lines at its ends run along the arc.
        for (const mgPoint_c& end : {a.getStartPoint(), a.getEndPoint()})
            EXPECT_NEAR(std::fabs((end - a.getCenter()).normalised().dot(mgVector_c(1, 0, 0))) +
                            std::fabs((end - a.getCenter()).normalised().dot(mgVector_c(0, 1, 0))),
                        1.0, 1e-9);
    }
    for (moComponent_c* e : elbows()) EXPECT_EQ(e->getModel(0)->getCurrentConfiguration(), CString(L"LR"));
}

// Varies the record's segment id and how far its radius lies from the arc's. The last field is
// both the expected result of the maker and whether the dialog is avoided.
struct remembered_s {
    const char* what;
    unsigned recordSegment;
    double radiusOffset;
    int taken;
};
// Cases print by name (their padding is no value).
void PrintTo(const remembered_s& c, std::ostream* os) {
    *os << c.what;
}
class custElbowRememberedTest : public custElbowTest, public ::testing::WithParamInterface<remembered_s> {};

// Calls the maker directly with one record, as if an earlier arc had been decided, and sees
// whether it is used without a dialog.
TEST_P(custElbowRememberedTest, RememberedDecisionsHoldOnlyForTheSameSegmentAngleAndRadius) {
    const remembered_s& c = GetParam();
    sgArcHandle arc = bend(90, 0.1);
    segment(arc, 7);
    auto* comp = doc()->addPartFileAsComponent(kLrSr, 0, L"LR", 1, 0);
    ASSERT_NE(comp, nullptr);
    auto* fitting = new moFabRouteFittingRef_c(route(), comp);
    fitting->setHandle(new sgArcHandle(arc));
    // The fitting is given its component and arc handle first, then handed to the route.
    route()->addFitting(fitting);
    moPipeSketchMap_c pipeMap(route());
    // What an earlier arc was given.
    auto* rec = new exsitingElbow_s;
    rec->segmentId = static_cast<int>(c.recordSegment);
    rec->angle = arc.getAngle();
    // The angle is copied exactly and the radius is moved by the case's offset, so the radius and
    // the segment id decide the outcome.
    rec->bendRadius = arc.getRadius() + c.radiusOffset;
    rec->treatment = uiRouteCustElbowMaker_c::treatAlternate;
    rec->libraryFile = kLrSr;
    rec->localFile = kLrSr;
    rec->configurationName = L"LR";
    suObList records;
    records.AddTail(rec);
    uiRouteCustElbowMaker_c maker(fitting, &arc, doc(), route(), &pipeMap);
    maker.addExistingElbows(records);
    // Serves the cases where the record does not fit: the dialog is shown and cancelled, and the
    // maker answers 0.
    answer({}, dialogAnswer_s::cancel);
    EXPECT_EQ(maker.makeElbowForArc(), c.taken);
    EXPECT_EQ(logCount("dialog 2114 shown"), c.taken ? 0 : 1);
    // The record is handed back whether it was used or not, and its count stays 1.
    EXPECT_EQ(maker.takeExistingElbows(&records), 1);
    records.deleteAll();
}

// The limit lies between the first two offsets: 0.5e-8 is close enough and 1.5e-8 is not. The last
// case has exactly the arc's radius, so the segment id alone rules it out.
INSTANTIATE_TEST_SUITE_P(remembered, custElbowRememberedTest,
                         ::testing::Values(remembered_s{"sameSegmentCloserThan1e8", 7, 0.5e-8, 1},
                                           remembered_s{"sameSegment1e8Apart", 7, 1.5e-8, 0},
                                           remembered_s{"anotherSegment", 8, 0.0, 0}),
                         [](const ::testing::TestParamInfo<remembered_s>& i) { return std::string(i.param.what); });

// The parameter is true for a duct and false for a pipe.
class custElbowRefusedAltTest : public custElbowTest, public ::testing::WithParamInterface<bool> {};

// A refused alternate must not end the flow: a message box reports it, and the dialog is shown a
// second time.
TEST_P(custElbowRefusedAltTest, ARefusedAlternateIsReportedAndAskedAgain) {
    const bool ducting = GetParam();
    sgArcHandle arc = bend(90, 0.1);
    if (ducting) {
        auto* d = new moDuctingRouteProperty_c();
        d->setValue(moBaseRouteProperty_c::valDiameter, kOD);
        d->setElbowFolder(L"piping\\elbows-lr-sr");
        d->setSectionValues(0.2, 0.1, 0.0);
        route()->getPropertySketchMap()->setProperty(arc, d);
        // The duct property on the arc is not the whole setup; the route is marked as ducting too.
        route()->setDuctingValue(1);
    }
    // A library file with no configuration of the arc's angle.
    answer({click(7157), type(4558, L"piping\\elbows\\45 degree long radius elbow NPS 2 BW")});
    answer({}, dialogAnswer_s::cancel);
    rebuild();
    // Ducts and pipes have different messages for the same refusal, so the expected log text
    // follows the parameter.
    EXPECT_EQ(logCount(ducting ? "message box 29535 style 0x30" : "message box 12846 style 0x30"), 1);
    EXPECT_EQ(logCount("dialog 2114 shown"), 2);
    EXPECT_TRUE(elbows().empty());
}

INSTANTIATE_TEST_SUITE_P(alternates, custElbowRefusedAltTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "duct" : "pipe"; });

// One reason for which no copy is made. The box text is a piece of the log line expected exactly
// once, and openBusy asks for a document that occupies the name.
struct refusedCopy_s {
    const char* what;
    double radius;
    std::vector<dialogAction_s> actions;
    const char* box;
    bool openBusy;
};
// Cases print by name (their padding is no value).
void PrintTo(const refusedCopy_s& c, std::ostream* os) {
    *os << c.what;
}
// Runs on the ordinary fixture, with the user answering and not play back.
class custElbowRefusedCopyTest : public custElbowTest, public ::testing::WithParamInterface<refusedCopy_s> {};

// After a refusal the dialog comes up again, which is why two showings are counted; the second is
// cancelled so that the rebuild can end.
TEST_P(custElbowRefusedCopyTest, RefusedCopiesStartANewPass) {
    const refusedCopy_s& c = GetParam();
    if (c.openBusy) {
        // A part document that keeps the name taken.
        writeFileBytes(L"C:\\plant\\busy.qmlprt", "{\"type\": \"part\"}\n");
        // Without an open document the case would test nothing, so a failure to open stops it.
        ASSERT_NE(am_GetApp()->openDocument(L"C:\\plant\\busy.qmlprt"), nullptr);
    }
    bend(60, c.radius);
    answer(c.actions);
    answer({}, dialogAnswer_s::cancel);
    rebuild();
    EXPECT_EQ(logCount(c.box), 1);
    EXPECT_EQ(logCount("dialog 2114 shown"), 2);
    EXPECT_TRUE(elbows().empty());
}

// The last two cases use 0.0762, the radius of LR, so they get past the choice of a configuration
// and fail at the file. The typed C:\\plant\\busy becomes busy.qmlprt when the extension is added,
// and so meets the open document.
INSTANTIATE_TEST_SUITE_P(
    copies, custElbowRefusedCopyTest,
    ::testing::Values(
        // No configuration has the bend radius, so none is listed or chosen.
        refusedCopy_s{"noConfiguration", 0.1, {click(4531)}, "message box 12765 style 0x10", false},
        refusedCopy_s{
            "nameOpen", 0.0762, {click(4531), type(4559, L"C:\\plant\\busy")}, "message box 12697 style 0x30", true},
        refusedCopy_s{
            "copyFails", 0.0762, {click(4531), type(4559, L"C:\\nowhere\\x")}, "message box 12626 style 0x30", false}),
    [](const ::testing::TestParamInfo<refusedCopy_s>& i) { return std::string(i.param.what); });

// With nobody to ask, a refusal must end the flow; starting a new pass as for a user would fail
// the same way again.
TEST_F(custElbowTest, AQuietRunWhoseCopyFailsEndsAtOnceWithoutABox) {
    am_GetApp()->setRegressionTest(true);
    // Holds an assembly path whose folder takes the copies, here one where the copy cannot be
    // made. The value is shared by the process, and the next SetUp forgets it.
    uiRouteCustElbowMaker_c::customElbowFolder() = L"C:\\nowhere\\top.qmlasm";
    bend(60, kBend);
    rebuild();
    EXPECT_EQ(logCount("message box"), 0);
    EXPECT_FALSE(logged("dialog 2114 shown"));
    EXPECT_TRUE(elbows().empty());
}

// The danger is that the component still points at the library file: cutting and saving it in
// place of the lost copy would change the library for other users of it.
TEST_F(custElbowTest, ARememberedCopyThatIsGoneSavesNothing) {
    sgArcHandle arc = bend(60, kBend);
    segment(arc, 7);
    std::string libraryBefore;
    // Reads the raw bytes, so that even a save with the same content in another layout would be
    // noticed.
    readFileBytes(kLrSr, libraryBefore);
    auto* comp = doc()->addPartFileAsComponent(kLrSr, 0, L"LR", 1, 0);
    ASSERT_NE(comp, nullptr);
    auto* fitting = new moFabRouteFittingRef_c(route(), comp);
    fitting->setHandle(new sgArcHandle(arc));
    route()->addFitting(fitting);
    moPipeSketchMap_c pipeMap(route());
    // A remembered custom elbow whose copy was deleted meanwhile: it is
    // looked for under the rebuilt name beside the assembly, where there is
    // none either.
    auto* rec = new exsitingElbow_s;
    // Segment, angle and radius all match the arc, so the record is accepted and the flow gets as
    // far as the lost copy.
    rec->segmentId = 7;
    rec->angle = arc.getAngle();
    rec->bendRadius = arc.getRadius();
    rec->treatment = uiRouteCustElbowMaker_c::treatCustom;
    rec->libraryFile = kLrSr;
    rec->localFile = L"C:\\plant\\gone_Local.qmlprt";
    rec->configurationName = L"LR";
    suObList records;
    records.AddTail(rec);
    uiRouteCustElbowMaker_c maker(fitting, &arc, doc(), route(), &pipeMap);
    maker.addExistingElbows(records);
    EXPECT_EQ(maker.makeElbowForArc(), 0);
    // The treatment shows that the record was followed: the maker failed on the file and did not
    // turn to another decision.
    EXPECT_EQ(maker.getTreatment(), uiRouteCustElbowMaker_c::treatCustom);
    EXPECT_EQ(logCount("file written"), 0);
    std::string libraryAfter;
    readFileBytes(kLrSr, libraryAfter);
    EXPECT_EQ(libraryAfter, libraryBefore);
    // The elbow is left on its library file and does not point at a name that does not exist.
    EXPECT_EQ(comp->file().CompareNoCase(kLrSr), 0);
    maker.takeExistingElbows(&records);
    records.deleteAll();
}

// The identifier put on the segment and the configuration expected to be picked for it.
struct pick_s {
    const char* what;
    const wchar_t* identifier;
    const wchar_t* picked;
};
// Cases print by name (their padding is no value).
void PrintTo(const pick_s& c, std::ostream* os) {
    *os << c.what;
}
class custElbowPickTest : public custElbowTest, public ::testing::WithParamInterface<pick_s> {};

// Equal distance alone would settle on the first configuration; the segment's identifier can move
// the choice to a later one.
TEST_P(custElbowPickTest, EquallyCloseConfigurationsPickTheFirstUnlessALaterCarriesTheIdentifier) {
    const pick_s& c = GetParam();
    // Two configurations of one bend radius, told apart by identifier.
    writeFileBytes(L"C:\\library\\twins.qmlprt", R"({"type": "part",
      "connectionPoints": [{"name": "CPoint1", "position": [0.0762, 0, 0], "direction": [1, 0, 0], "diameter": 0.0603, "routeType": 2, "parameter": "Identifier"},
                           {"name": "CPoint2", "position": [0, 0.0762, 0], "direction": [0, 1, 0], "diameter": 0.0603, "routeType": 2}],
      "customProperties": {"Outside Diameter": "0.0603", "Elbow Angle": "90", "Bend Radius": "0.0762", "Centre To End": "0.0762"},
      "configurations": [{"name": "A", "parameters": {"Identifier@CPoint1": "X"}},
                         {"name": "B", "parameters": {"Identifier@CPoint1": "Y"}}],
      "activeConfiguration": "A"})");
    sgArcHandle arc = bend(90, 0.1);
    // Stands for what the segment wants; it is compared with the identifiers of the
    // configurations.
    segment(arc, 7)->setComponentId(c.identifier);
    auto* comp = doc()->addPartFileAsComponent(L"C:\\library\\twins.qmlprt", 0, L"A", 1, 0);
    ASSERT_NE(comp, nullptr);
    auto* fitting = new moFabRouteFittingRef_c(route(), comp);
    fitting->setHandle(new sgArcHandle(arc));
    route()->addFitting(fitting);
    moPipeSketchMap_c pipeMap(route());
    uiRouteCustElbowMaker_c maker(fitting, &arc, doc(), route(), &pipeMap);
    // The chooser opens with the pick and is confirmed as it stands.
    CString config;
    // Nothing is queued for this chooser, so the host confirms it unscripted and the configuration
    // it opened with is the result.
    EXPECT_EQ(maker.useAlternateConfiguration(fitting, L"C:\\library\\twins.qmlprt", &pipeMap, &config), 1);
    EXPECT_TRUE(logged("dialog 1866 shown"));
    EXPECT_EQ(config, CString(c.picked));
    // The choice is also applied to the component, not merely reported.
    EXPECT_EQ(comp->getModel(0)->getCurrentConfiguration(), CString(c.picked));
}

// The lower-case y finds Y, so case does not matter. An empty identifier and the unmatched Z both
// fall back to the first configuration, A.
INSTANTIATE_TEST_SUITE_P(picks, custElbowPickTest,
                         ::testing::Values(pick_s{"noIdentifier", L"", L"A"}, pick_s{"laterIdentifier", L"y", L"B"},
                                           pick_s{"unknownIdentifier", L"Z", L"A"}),
                         [](const ::testing::TestParamInfo<pick_s>& i) { return std::string(i.param.what); });

// The flow lights the arc and its segment and may move the view while it asks. Even when cancelled
// it has to undo all of that.
TEST_F(custElbowTest, AfterTheFlowTheArcAndSegmentLookAsBefore) {
    sgArcHandle arc = bend(90, 0.1);
    // A colour other than the highlight's 3, so that both a lost restore and a wrong one would
    // show.
    arc.setColor(5);
    // The route's segments are shown as temporary graphics.
    mo3DProfileFeature_c* feature = mo3DProfileFeature_c::cast(sketch());
    ASSERT_NE(feature, nullptr);
    auto* info = new moSolidSegmentInfo_c(sketch(), kOD / 2, 0x808080);
    feature->displayTempSegments(1, kOD / 2, info);
    // Gives up the test's own reference. The object is still read below, so the feature has to
    // hold one of its own.
    info->release();
    answer({}, dialogAnswer_s::cancel);
    rebuild();
    const std::string seg = "segment colour 2:" + std::to_string(arc.getIndex());
    // One line for lighting the segment and one for giving back the 0x808080 it was created with;
    // a second pair would mean that it was lit twice.
    EXPECT_EQ(logCount(seg + " 0xff"), 1);
    EXPECT_EQ(logCount(seg + " 0x808080"), 1);
    EXPECT_EQ(info->getSegmentColour(sgEntHandle::typeArc, arc.getIndex()), 0x808080u);
    // Comes after the last use of the segment info, since switching the display off may release
    // the feature's reference.
    feature->displayTempSegments(0, 0.0, nullptr);
    EXPECT_TRUE(logged("arc " + std::to_string(arc.getIndex()) + " drawn lit; views updated"));
    EXPECT_EQ(arc.getColor(), 5);
    // Whatever the flow zoomed to, the user's view is back.
    EXPECT_TRUE(uiDocDrawMan_c::of(top())->getPanZoomXform().isIdentity());
}

// The table has two rows, and the flow must go past the first to the one whose angle fits the arc.
TEST_F(custElbowTest, TheSegmentsBendsAndElbowsTableAnswersWithoutADialog) {
    sgArcHandle arc = bend(90, 0.1);
    BendsAndElbowsSpec passedOver, entry;
    passedOver.angle = kPi / 4;
    passedOver.treatment = 1;
    // Slightly off the arc's angle on purpose: the row must match within a tolerance and not by
    // exact equality.
    entry.angle = arc.getAngle() + 0.5e-11;
    entry.treatment = 0;
    entry.libraryFile = L"piping\\elbows-lr-sr\\90 degree elbow NPS 2 BW.qmlprt";
    // SR is named although LR's radius is nearer to 0.1, so getting SR proves that the row decided
    // and not the nearest radius.
    entry.configurationName = L"SR";
    segment(arc, 7)->setBendsAndElbowsSpec(1, {passedOver, entry});
    rebuild();
    EXPECT_FALSE(logged("dialog 2114 shown"));
    ASSERT_EQ(elbows().size(), 1u);
    EXPECT_EQ(elbows()[0]->getModel(0)->getCurrentConfiguration(), CString(L"SR"));
    // The arc takes the radius of the named configuration and shrinks from 0.1 to 0.0508.
    EXPECT_NEAR(sgArcHandle(arc).getRadius(), 0.0508, 1e-9);
}

// The elbow step lights an arc with colour 3 and later gives it back the
// colour it answered; any other colour is answered as it is.
TEST_F(custElbowTest, HighlightArcAnswersTheColourToGiveBack) {
    sgArcHandle arc = bend(90, 0.1);
    arc.setColor(5);
    // The steps run on the same arc. Lighting it with 3 answers the 5 it had; setting 5 gives that
    // back. Setting 7 answers 7 and not the former 5, so only the lighting call tells the old
    // colour.
    const struct { int colour, answer; } steps[] = {{3, 5}, {5, 5}, {7, 7}};
    for (const auto& s : steps) {
        EXPECT_EQ(doc()->highlightArc(&arc, nullptr, s.colour), s.answer) << s.colour;
        EXPECT_EQ(arc.getColor(), s.colour);
    }
    // Just the call with colour 3 writes the lit line; the other two change the colour without it.
    EXPECT_EQ(logCount("arc " + std::to_string(arc.getIndex()) + " drawn lit; views updated"), 1);
    const sgEntHandle none;
    // A handle without an arc has no colour to give back, so the colour passed in is answered.
    EXPECT_EQ(doc()->highlightArc(&none, nullptr, 3), 3);
}
