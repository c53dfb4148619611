// Services of the route document's base: a component by reference name,
// the component file dialog, and the route component records of a document.
#include "afx/suObList.h"
#include "app/uiEnvironment.h"
#include "elbows/elbowFixture.h"
#include "model/moAssembly.h"
#include "ui/CFileDialogEx.h"
#include "ui/uiRouteCompData.h"
#include "win/files.h"

namespace {
// Adds one helper to the shared elbow fixture, a read of the process's folder, so that the dialog
// test can compare the folder before and after each call.
class baseServices : public elbowFixture {
public:
    std::wstring currentFolder() const {
        // The buffer starts zeroed, so a call that writes nothing gives an empty string.
        wchar_t buf[1024] = {0};
        GetCurrentDirectoryW(1024, buf);
        return buf;
    }
};
}  // namespace

TEST_F(baseServices, componentByReferenceName) {
    writeFlange();
    openRoute();
    place("F1", L"C:\\plant\\flange.qmlprt", {1, 0, 0}, {0, 1, 0}, {0, 0, 0});
    auto* assembly = static_cast<moAssembly_c*>(static_cast<moModel_c*>(routeAsm));
    // The component is placed as "F1" and asked for as "f1": the lookup ignores case, and the
    // component found keeps its own spelling.
    moComponent_c* found = doc->getComponentByRefName(assembly, CString(L"f1"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name(), CString(L"F1"));
    EXPECT_EQ(doc->getComponentByRefName(assembly, CString(L"F9")), nullptr);
    // Counted over both lookups, so the message belongs to the missing "F9" and the successful
    // lookup showed none.
    EXPECT_EQ(logCount("message box 12693 style 0x30"), 1);
}

// The process's folder is the same after the dialog, with either flag; a
// path without an extension gets the part extension; Cancel gives nothing.
TEST_F(baseServices, componentFileDialogRestoresTheCurrentFolder) {
    openRoute();
    uiEnvironment_c::get()->setRouteLibPath(CString(L"C:\\plant"));
    writeFile(L"C:\\elsewhere\\x.txt", "x");
    // The process starts in a folder other than the route library's, so a dialog that left the
    // process in C:\plant would show up in the comparison.
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\elsewhere"));
    const std::wstring before = currentFolder();
    struct {
        int changeFolder;
        const wchar_t* chosen;
        const wchar_t* expected;
        int answer;
    } const cases[] = {
        {0, L"C:\\plant\\valve", L"C:\\plant\\valve.qmlprt", 1},
        {1, L"C:\\plant\\valve.qmlasm", L"C:\\plant\\valve.qmlasm", 1},
        {1, L"", L"", 0},
    };
    // The choice is queued before the call because the dialog takes its answer from the queue. The
    // cancelled case stands last.
    for (const auto& k : cases) {
        CFileDialogEx::queueChoice(CString(k.chosen));
        // Text left over from before must not survive: Cancel has to empty the string, not just
        // leave it alone.
        CString out(L"stale");
        EXPECT_EQ(doc->browseForComponentFile(out, CString(L"C:\\plant\\last.qmlprt"), nullptr, CString(L"Title"),
                                              k.changeFolder),
                  k.answer);
        EXPECT_EQ(out, CString(k.expected));
        EXPECT_EQ(currentFolder(), before);
    }
    EXPECT_TRUE(logged("browse dialog open C:\\plant last cancelled"));
}

TEST_F(baseServices, routeComponentRecordsReadBackFromASavedDocument) {
    openRoute();
    top->storages()[L"ElectricalData-32"] =
        R"([{"texts":["w","x","y","z"],"ints":[5,7]},{"texts":["a","b","c","d"],"ints":[-1,0]}])";
    // The records go through a saved copy that is opened again, so the read below depends on the
    // stream having been written to the file.
    ASSERT_TRUE(top->saveCopyAs(CString(L"C:\\plant\\saved.qmlasm")));
    uiModelDoc_c* reopened = open(L"C:\\plant\\saved.qmlasm");
    ASSERT_NE(reopened, nullptr);
    suObList list(10);
    doc->readRouteComponentData(reopened, &list);
    ASSERT_EQ(list.GetCount(), 2);
    auto* first = static_cast<uiRouteCompData_c*>(list.GetHead());
    // The texts are not read back in stream order: "w", "x", "y", "z" come out at indexes 0, 3, 1
    // and 2. Four different letters make any swap visible.
    EXPECT_EQ(first->getText(0), CString(L"w"));
    EXPECT_EQ(first->getText(1), CString(L"y"));
    EXPECT_EQ(first->getText(2), CString(L"z"));
    EXPECT_EQ(first->getText(3), CString(L"x"));
    EXPECT_EQ(first->getFirstInt(), 5);
    EXPECT_EQ(first->getSecondInt(), 7);
    // The list holds plain pointers and the caller deletes the records. GetNext moves the position
    // on before the delete, so the loop never steps from a deleted record.
    for (POSITION pos = list.GetHeadPosition(); pos;) delete list.GetNext(pos);

    // A stream that is not a list of records leaves the list as it was.
    top->storages()[L"ElectricalData-32"] = R"([{"texts":["only one"],"ints":[1,2]}])";
    // The record in the stream has one text where the readable ones above have four. A null
    // document likewise adds nothing.
    suObList none(10);
    doc->readRouteComponentData(top, &none);
    EXPECT_EQ(none.GetCount(), 0);
    doc->readRouteComponentData(nullptr, &none);
    EXPECT_EQ(none.GetCount(), 0);
}
