// Bend tables of a tube route written as HTML pages, with the index page
// and pictures of the tubes.
#include "app/hostServices.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabRouteTubeRef.h"
#include "tubeRouteFixture.h"
#include "ui/uiDveSheet.h"
#include "ui/uiRouteOutputDlg.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"
#include "win/files.h"

#include <cstdlib>
#include <sys/wait.h>

namespace {
// Both the tube page and the index page open with this text. The title and the heading repeat the
// output path with its extension, so it fits only runs given C:\out\pages.html in millimetres.
const char* kPageHead =
    "<HTML>\r\n<HEAD>\r\n<TITLE>Bend tables of C:\\out\\pages.html</TITLE>\r\n</HEAD>\r\n"
    "<BODY BGCOLOR=#eeeeee>\r\n<CENTER>\r\n<FONT SIZE=4>\r\nTube bend tables</FONT>\r\n"
    "<FONT SIZE=4>\r\nBend tables of C:\\out\\pages.html<BR>\r\n\tUnits: millimeters\tBend table</Font>\r\n"
    "<BR><BR>\r\n<TABLE WIDTH=50% BGCOLOR=#cccccc>\r\n";
// One row each for the start, the two corners and the end, in columns X, Y, Z and R. Each number
// is padded on the left to 16 characters, and the ends carry radius 0.
const char* kRows =
    "<TR> <TD>          0.0000</TD> <TD>          0.0000</TD> <TD>          0.0000</TD>  <TD>          "
    "0.0000</TD></TR>\r\n"
    "<TR> <TD>        300.0000</TD> <TD>          0.0000</TD> <TD>          0.0000</TD>  <TD>         "
    "50.0000</TD></TR>\r\n"
    "<TR> <TD>        300.0000</TD> <TD>        450.0000</TD> <TD>          0.0000</TD>  <TD>         "
    "50.0000</TD></TR>\r\n"
    "<TR> <TD>        600.0000</TD> <TD>        450.0000</TD> <TD>          0.0000</TD>  <TD>          "
    "0.0000</TD></TR>\r\n";
// Whole files are compared with this text, so the CRLF line ends count as much as the words.
const char* kPageEnd = "<P>Written by the routing library.</P>\r\n</CENTER>\r\n</BODY>\r\n</HTML>\r\n";
}  // namespace

class bendTableHtml : public tubeRouteFixture {
protected:
    // C:\out has to exist before a test names an output below it: the writer makes the report's
    // own folder, but a missing parent is refused with status 2.
    void SetUp() override {
        tubeRouteFixture::SetUp();
        CreateDirectoryW(L"C:\\out");
    }
    // Runs the output page's bend tables with pictures (format 2).
    uiRouteOutputDlg_c runPage(int pictures, int format = 2) {
        uiRouteOutputDlg_c page(top());
        page.setSettings(0, 1, pictures, format, 1, CString());
        doc()->createBendTablesFromDlg(&page);
        // Handing the page back by value lets a test read the file list that the run left in it.
        return page;
    }
    // tidy's verdict on a page: its exit code (2 for errors) and what it said.
    int tidy(const std::wstring& winPath, std::string* said) {
        std::string out = hostPathOf(L"C:\\tidy.txt");
        // The order of the redirections matters: standard output goes to the file first and
        // standard error then follows it, so the complaints land in the text that is read back.
        std::string cmd = "tidy -errors -q '" + hostPathOf(winPath) + "' > '" + out + "' 2>&1";
        int rc = std::system(cmd.c_str());
        *said = fileText(L"C:\\tidy.txt");
        // std::system gives a wait status, not an exit code, and WEXITSTATUS means something only
        // after a normal exit. If the shell finds no tidy it exits with 127, which fails the
        // callers' check for less than 2.
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
};

TEST_F(bendTableHtml, PageCompanionTextAndIndexPage) {
    // The 1 asks for bend rows and the option 2 for the index page beside the tube's own page.
    EXPECT_EQ(writeTables(L"C:\\out\\pages.html", 1, 2), 0);
    EXPECT_EQ(fileText(L"C:\\out\\pages\\Tube1-Default.html"),
              std::string(kPageHead) + "<TR> <TH>X</TH> <TH>Y</TH> <TH>Z</TH> <TH>R</TH> </TR>\r\n" + kRows +
                  "</TABLE>\r\n<BR><BR>\r\n<P>The same rows as text: Tube1-Default.txt</P>\r\n" + kPageEnd +
                  "\r\n\r\n");
    // The companion has the one-line header, the same rows and no blank lines after them.
    std::string text = fileText(L"C:\\out\\pages\\Tube1-Default.txt");
    // The tube length adds three straights and two quarter bends of radius 50: 250 + 350 + 250 + 2
    // x 78.5398 = 1007.0796. The straights are the distances between corners less 50 at each bend,
    // so 450 - 100 = 350 for the middle one.
    EXPECT_EQ(text.substr(0, text.find("\r\n")),
              "Bend tables of C:\\out\\pages.html\tUnits: millimeters\tBend table\tConfiguration: Default"
              "\tTube length: 1007.0796\tRoute length: 1007.0796");
    // The last row ends in 0.0000 and one line end. A report written only as text closes with two
    // more empty lines, which the companion must not have.
    EXPECT_EQ(text.substr(text.size() - 4), "00\r\n");
    EXPECT_EQ(fileText(L"C:\\out\\pages\\Default.html"),
              std::string(kPageHead) + "<TR><TD><a href=\"  Tube1-Default.html\">Tube1-Default </a> </TD></TR>\r\n" +
                  "</TABLE>\r\n<BR><BR>\r\n" + kPageEnd);
}

TEST_F(bendTableHtml, TextIsEscapedAndLinksEncoded) {
    // The name holds characters that need three different treatments: < and > cannot stand in a
    // file name and become underscores, while & may stay in the file name but needs escaping in
    // HTML text and encoding in a link.
    addTube(L"Hot & <cold>", {{1, m_line0}, {2, m_arc0}, {1, m_line1}});
    EXPECT_EQ(writeTables(L"C:\\out\\R&D.html", 0, 2), 0);
    std::string index = fileText(L"C:\\out\\R&D\\Default.html");
    EXPECT_NE(index.find("<TITLE>Bend tables of C:\\out\\R&amp;D.html</TITLE>"), std::string::npos);
    // The same name appears twice in two encodings. In the link a space is %20 and & is %26; in
    // the visible text & is &amp; and the spaces stay.
    EXPECT_NE(index.find("<TR><TD><a href=\"  Hot%20%26%20_cold_-Default.html\">Hot &amp; _cold_-Default </a> </TD>"),
              std::string::npos)
        << index;
    EXPECT_TRUE(fileExists(L"C:\\out\\R&D\\Hot & _cold_-Default.html"));
}

// A link names the file as it is named on disk: its UTF-8 bytes, not the
// code page's question marks.
TEST_F(bendTableHtml, LinksOfNonAsciiNamesReachTheirFiles) {
    // Two characters take three UTF-8 bytes each and one takes two, so the link must show eight
    // encoded bytes besides its spaces: E6 8E A5, E7 B6 9A and C3 BC.
    addTube(L"12x15-Rohr \u63A5\u7D9A \u00FC", {{1, m_line0}, {2, m_arc0}, {1, m_line1}});
    EXPECT_EQ(writeTables(L"C:\\out\\pages.html", 0, 2), 0);
    std::string index = fileText(L"C:\\out\\pages\\Default.html");
    EXPECT_NE(index.find("<a href=\"  12x15-Rohr%20%E6%8E%A5%E7%B6%9A%20%C3%BC-Default.html\">"), std::string::npos)
        << index;
    EXPECT_TRUE(fileExists(L"C:\\out\\pages\\12x15-Rohr \u63A5\u7D9A \u00FC-Default.html"));
}

TEST_F(bendTableHtml, PicturesShowTheTubeAndEveryPagePassesTidy) {
    // The data folder and its banner picture must be in place before the run, because the picture
    // is copied beside the pages while they are written.
    setDataDir(L"C:\\data");
    writeFile(L"C:\\data\\qm.gif", "GIF89a");
    uiSelectionMan_c* sel = top()->getSelectionMan();
    // Selecting the tube's component beforehand gives the run a selection to restore; the count
    // near the end checks that it did.
    sel->submit(new uoSelectedObj_c(uoSelType_component, m_tube->getComponent()), 0, 0);
    runPage(1);

    std::string jpeg = fileText(L"C:\\plant\\top\\Tube1-Default.jpg");
    ASSERT_GT(jpeg.size(), 1000u);
    // A JPEG file starts with the marker FF D8, followed by the FF of its next marker.
    EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_NE(fileText(L"C:\\plant\\top\\Tube1-Default.vprt").find("\"centreLine\""), std::string::npos);
    EXPECT_EQ(fileText(L"C:\\plant\\top\\qm.gif"), "GIF89a");
    std::string page = fileText(L"C:\\plant\\top\\Tube1-Default.html");
    EXPECT_NE(page.find("<BR><a href=\"Tube1-Default.vprt\"><img src = \"Tube1-Default.jpg\" ALT=\"\"></A><BR><BR>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<TD ALIGN=LEFT>"), std::string::npos);
    EXPECT_EQ(page.find("</TD>\r\n</TD>"), std::string::npos);  // no stray cell end

    // The part was opened, rebuilt, saved twice and closed; the selection
    // is back.
    auto firstWith = [&](const std::string& part, const std::string& also = "") {
        // Gives the index of the first log line holding both texts, or -1 if there is none. An
        // empty second text is found in any line, so leaving it out drops that condition.
        const auto& lines = log().lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(part) != std::string::npos && lines[i].find(also) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    };
    const int rebuilt = firstWith("model rebuilt", "Tube1"), viewer = firstWith("Tube1-Default.vprt"),
              closed = firstWith("document closed Tube1");
    // The check against 0 is needed because a missing line gives -1, which would pass as earlier
    // than the others. With it, the two comparisons below also prove that the later lines were
    // found.
    EXPECT_GE(rebuilt, 0) << log().text();
    EXPECT_LT(rebuilt, viewer);
    EXPECT_LT(viewer, closed);
    EXPECT_EQ(sel->countOfType(uoSelType_component), 1);
    uiDveSheet_c* sheet = uiDveSheet_c::shownSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->pages().size(), 1u);
    std::vector<std::wstring> listed;
    for (const CString& f : sheet->pages()[0]->getFileList()) listed.push_back(f.str());
    // The list keeps a fixed order: viewer file and picture first, then the index, the tube's page
    // and its companion text.
    EXPECT_EQ(listed,
              (std::vector<std::wstring>{L"C:\\plant\\top\\Tube1-Default.vprt", L"C:\\plant\\top\\Tube1-Default.jpg",
                                         L"C:\\plant\\top\\Default.html", L"C:\\plant\\top\\Tube1-Default.html",
                                         L"C:\\plant\\top\\Tube1-Default.txt"}));
    for (const wchar_t* html : {L"C:\\plant\\top\\Default.html", L"C:\\plant\\top\\Tube1-Default.html"}) {
        std::string said;
        // An exit code of 1 means warnings only and is accepted.
        EXPECT_LT(tidy(html, &said), 2) << said;
        EXPECT_EQ(said.find("Error:"), std::string::npos) << said;
    }
}

TEST_F(bendTableHtml, WithoutTheJpegLibraryOnlyViewerFilesAreSavedAndNamed) {
    setQmlhostDir(L"C:\\elsewhere");
    addTube(L"Tube2", {{1, m_line0}, {2, m_arc0}, {1, m_line1}});
    runPage(1);
    // The route holds two tubes here, so a count of 1 shows that the warning comes once for the
    // run and not once for each tube. Style 0x30 is the warning icon with an OK button.
    EXPECT_EQ(logCount("message box 17380 style 0x30"), 1);
    EXPECT_TRUE(fileExists(L"C:\\plant\\top\\Tube2-Default.vprt"));
    EXPECT_FALSE(fileExists(L"C:\\plant\\top\\Tube2-Default.jpg"));
    std::string page = fileText(L"C:\\plant\\top\\Tube2-Default.html");
    EXPECT_NE(page.find("\tUnits: millimetersViewer file: C:\\plant\\top\\Tube2-Default.vprt<BR>\r\n\tBend table"),
              std::string::npos)
        << page;
}

TEST_F(bendTableHtml, TheOutputPageListsTheFilesWritten) {
    uiRouteOutputDlg_c page = runPage(0, 1);
    EXPECT_TRUE(logged("output page lists 3 files"));
    // With pictures off there is neither viewer file nor JPEG to list. The size is asserted before
    // the first entry is read.
    ASSERT_EQ(page.getFileList().size(), 3u);
    EXPECT_EQ(page.getFileList()[0], CString(L"C:\\plant\\top\\Default.html"));
    EXPECT_FALSE(fileExists(L"C:\\plant\\top\\Tube1-Default.jpg"));
}

TEST_F(bendTableHtml, TheBannerLinksItsPictureOnlyWhenItIsThere) {
    // Without the host's banner picture the pages link none; with it, it is
    // copied beside them and linked.
    runPage(0);
    std::string page = fileText(L"C:\\plant\\top\\Tube1-Default.html");
    EXPECT_EQ(page.find("qm.gif"), std::string::npos) << page;
    EXPECT_FALSE(fileExists(L"C:\\plant\\top\\qm.gif"));

    setDataDir(L"C:\\data");
    writeFile(L"C:\\data\\qm.gif", "GIF89a");
    // The second run writes over the pages of the first, so the page has to be read again before
    // it is checked.
    runPage(0);
    page = fileText(L"C:\\plant\\top\\Tube1-Default.html");
    EXPECT_NE(page.find("<a href=\"Default.html\"><IMG SRC=\"qm.gif\" BORDER=0 ALT=\"\"></a>"), std::string::npos);
    EXPECT_EQ(fileText(L"C:\\plant\\top\\qm.gif"), "GIF89a");
}

TEST_F(bendTableHtml, AnIndexWithoutConfigurationNameHasAVisibleName) {
    // The rest of the test rests on the current configuration having no name, hence the assertions
    // here. An index named after it would be just ".html", so index.html is used instead.
    ASSERT_EQ(routeAssembly()->configurationMgr()->removeConfig(L"Default"), 1);
    ASSERT_TRUE(routeAssembly()->getCurrentConfiguration().IsEmpty());
    setDataDir(L"C:\\data");
    writeFile(L"C:\\data\\qm.gif", "GIF89a");
    uiRouteOutputDlg_c page = runPage(0);
    EXPECT_TRUE(fileExists(L"C:\\plant\\top\\index.html"));
    EXPECT_FALSE(fileExists(L"C:\\plant\\top\\.html"));
    ASSERT_FALSE(page.getFileList().empty());
    EXPECT_EQ(page.getFileList()[0], CString(L"C:\\plant\\top\\index.html"));
    // "Home" on a tube's page leads to it.
    std::string tube = fileText(L"C:\\plant\\top\\Tube1-.html");
    EXPECT_NE(tube.find("<a href=\"index.html\">"), std::string::npos) << tube;
    EXPECT_EQ(tube.find("href=\".html\""), std::string::npos);
}
