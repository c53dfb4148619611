// Error callouts: shown with their texts, hidden, forced and suspended, each
// change logged once; they outlive neither their owner nor trouble when the
// document goes first.
#include "app/CAmApp.h"
#include "resources/stringTable.h"
#include "support/hostFixture.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoErrorBoxCalloutManipulator.h"

#include <memory>

namespace {
// The caller owns the callout, so resetting the pointer is what takes it down. doc may be null, as
// for callout D in the last test; main is the text that the log lines end with.
std::unique_ptr<uoErrorBoxCalloutManipulator_c> callout(uiModelDoc_c* doc, const wchar_t* main) {
    return std::make_unique<uoErrorBoxCalloutManipulator_c>(
        doc, nullptr, 0, mgPoint_c(), mgPoint_c(1, 2, 3), 5, 1, 1, 10, CString(main), ut_LoadString(24932),
        CString(L"Change the bend."), 0xFFFFFFFFu, 0, 0, CString(), 1, 0, 56, 1);
}
}  // namespace

TEST_F(hostFixture, ErrorCalloutMarksAreLoggedOncePerChange) {
    writeAssembly(L"C:\\plant\\top.qmlasm", {});
    uiModelDoc_c* doc = open(L"C:\\plant\\top.qmlasm");
    ASSERT_TRUE(doc);
    auto c = callout(doc, L"No elbow fits.");
    EXPECT_TRUE(logged("callout shown Route Error: No elbow fits."));
    ASSERT_EQ(doc->getSelectionMan()->manipulators().size(), 1u);
    EXPECT_EQ(c->isShown(), 1);

    // The steps run in order and build on the marks left by those before. With hidden at 1, forced
    // wins and shows the callout; suspended wins over forced; once resumed it shows again although
    // hidden is still 1.
    struct step_s {
        void (uoErrorBoxCalloutManipulator_c::*set)(int);
        int value;
        const char* line;  // nullptr: no change, nothing logged
        int shown;
    } steps[] = {
        {&uoErrorBoxCalloutManipulator_c::setHidden, 1, "callout hidden No elbow fits.", 0},
        {&uoErrorBoxCalloutManipulator_c::setHidden, 1, nullptr, 0},
        {&uoErrorBoxCalloutManipulator_c::setForced, 1, "callout forced No elbow fits.", 1},
        {&uoErrorBoxCalloutManipulator_c::setSuspended, 1, "callout suspended No elbow fits.", 0},
        {&uoErrorBoxCalloutManipulator_c::setSuspended, 0, "callout resumed No elbow fits.", 1},
        {&uoErrorBoxCalloutManipulator_c::setHidden, 0, "callout shown again No elbow fits.", 1},
    };
    for (const auto& s : steps) {
        // Counting the lines first lets a repeated value, the second setHidden with 1, prove that
        // it logged nothing.
        size_t before = log().lines().size();
        ((*c).*(s.set))(s.value);
        if (s.line) {
            ASSERT_EQ(log().lines().size(), before + 1);
            EXPECT_EQ(log().lines().back(), s.line);
        } else {
            EXPECT_EQ(log().lines().size(), before);
        }
        EXPECT_EQ(c->isShown(), s.shown) << (s.line ? s.line : "unchanged");
    }
    // Destroying the callout must also take it off the manager's list, which is checked while the
    // document is still open.
    c.reset();
    EXPECT_TRUE(logged("callout removed No elbow fits."));
    EXPECT_TRUE(doc->getSelectionMan()->manipulators().empty());
}

TEST_F(hostFixture, ErrorCalloutsSurviveAClearedSelectionAndAClosedDocument) {
    writeAssembly(L"C:\\plant\\top.qmlasm", {});
    uiModelDoc_c* doc = open(L"C:\\plant\\top.qmlasm");
    ASSERT_TRUE(doc);
    auto a = callout(doc, L"A"), b = callout(doc, L"B");
    // This empties the manager's list while a and b still own their callouts, so resetting a must
    // cope with no longer being listed.
    doc->getSelectionMan()->clearManipulators();
    EXPECT_TRUE(logged("manipulators cleared 2"));
    a.reset();
    EXPECT_TRUE(doc->getSelectionMan()->manipulators().empty());
    auto c = callout(doc, L"C");
    // By now b is off the list and c is still on it, so both ways of outliving the document are
    // tried. doc must not be used after this line.
    ASSERT_EQ(am_GetApp()->closeDocument(doc), 1);
    // Their owners free them after the document went.
    b.reset();
    c.reset();
    EXPECT_TRUE(logged("callout removed C"));
    auto nowhere = callout(nullptr, L"D");
    EXPECT_EQ(nowhere->getDocument(), nullptr);
}
