// The bend-table pages as a browser shows them: headless Chromium loads the
// index page and a tube page and finds the tables and the tube's picture.
#include "tubeRouteFixture.h"
#include "ui/uiRouteOutputDlg.h"
#include "win/files.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// Loads a page of the folder in a frame and writes what it finds into the
// probe page itself, which the browser then dumps.
const char* kProbe = R"(<html><body><iframe id="f" src="PAGE"></iframe><script>
document.getElementById('f').onload = function () {
  var d = this.contentDocument, out = 'FOUND';
  try {
    out += ' tables=' + d.getElementsByTagName('table').length + ' rows=' + d.getElementsByTagName('tr').length;
    var im = d.getElementsByTagName('img');
    for (var i = 0; i < im.length; ++i) out += ' ' + im[i].getAttribute('src') + '=' + im[i].naturalWidth + 'x' + im[i].naturalHeight;
    var a = d.getElementsByTagName('a');
    for (var i = 0; i < a.length; ++i) out += ' link=' + a[i].getAttribute('href').trim();
  } catch (e) { out += ' error=' + e; }
  var p = document.createElement('pre'); p.textContent = out + ' END'; document.body.appendChild(p);
};
</script></body></html>)";
}  // namespace

class bendTableBrowser : public tubeRouteFixture {
protected:
    // What the probe found on the page (the text between FOUND and END).
    std::string probe(const std::wstring& folder, const std::string& page) {
        std::string html = kProbe;
        html.replace(html.find("PAGE"), 4, page);
        writeFile(folder + L"\\probe.html", html);
        std::string out = hostPathOf(L"C:\\dom.txt");
        std::string cmd =
            "timeout 120 chromium --headless --no-sandbox --disable-gpu --allow-file-access-from-files "
            "--user-data-dir='" +
            hostPathOf(L"C:\\browser") +
            "' --virtual-time-budget=5000 --dump-dom "
            "'file://" +
            hostPathOf(folder + L"\\probe.html") + "' > '" + out + "' 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::string dom = fileText(L"C:\\dom.txt");
        size_t a = dom.find("FOUND "), b = dom.find(" END", a);
        return a == std::string::npos || b == std::string::npos ? dom : dom.substr(a + 6, b - a - 6);
    }
};

TEST_F(bendTableBrowser, TheIndexLinksTheTubePageWhichShowsItsTableAndPicture) {
    uiRouteOutputDlg_c page(top());
    page.setSettings(0, 1, 1, 2, 1, CString());
    doc()->createBendTablesFromDlg(&page);
    // Banner and table; a row of the index for the tube. The host has no
    // banner picture here: no broken picture is linked.
    EXPECT_EQ(probe(L"C:\\plant\\top", "Default.html"), "tables=2 rows=2 link=Tube1-Default.html");
    // Banner, table with its heading and four bend rows, the picture at its size.
    EXPECT_EQ(probe(L"C:\\plant\\top", "Tube1-Default.html"),
              "tables=2 rows=6 Tube1-Default.jpg=480x360 link=Tube1-Default.vprt");
}
