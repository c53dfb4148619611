#pragma once
#include "afx/CString.h"
#include "geom/mgPoint.h"
#include "model/moLengthUnit.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class moFabRouteFittingRef_c;
class moFabRouteTubeRef_c;
class uiRouteFab_c;
class uiRouteOutputDlg_c;
class winTextFile_c;

// Writes the bend tables of a tube route: one report per tube listing the
// end points of its straight lengths or its bends (vertex and radius), as
// delimited text or as HTML pages with an index page and pictures. Built on
// the caller's stack; the constructor does all the work.
class QMLAPI uiBendTableWriter_c {
public:
    // From the route output page: its settings, and the files written listed on it.
    uiBendTableWriter_c(uiRouteFab_c* doc, uiRouteOutputDlg_c* page);
    // From automation: the report is named after path (".txt" text, else
    // HTML); rowKind 0 points, 1 bends. *status 0, or 2 when the report
    // folder cannot be used or no tube file could be written.
    uiBendTableWriter_c(uiRouteFab_c* doc, CString path, int rowKind, long* status);
    ~uiBendTableWriter_c();
    uiBendTableWriter_c(const uiBendTableWriter_c&) = delete;
    uiBendTableWriter_c& operator=(const uiBendTableWriter_c&) = delete;

    const std::vector<CString>& fileList() const { return m_fileList; }

    // A value text as the tables show it: for unit codes up to 3 exactly
    // `decimals` digits after the point (cut, not rounded) and right-aligned
    // in 16 characters.
    static std::wstring formatNumber(const std::wstring& valueText, int unitCode, int decimals);
    // A name made fit for a file name: reserved characters, separators and
    // control characters become "_".
    static CString safeNamePart(const CString& name);

private:
    using file_t = std::unique_ptr<winTextFile_c>;

    void writeTables(uiRouteFab_c* doc);
    void writeTube(uiRouteFab_c* doc, moFabRouteTubeRef_c* tube, const CString& name, winTextFile_c* index);
    file_t openIndexPage(const CString& config);
    // The index page's file name: the configuration's, "index" without one
    // (a bare ".html" would be hidden).
    CString indexPageName(const CString& config) const;
    // 1 when the banner picture is in the pages' folder (copied there from
    // the host's data folder once); pages link it only then.
    int bannerPicture();
    CString makeTubeBasePath(const CString& name, const CString& config);
    file_t openTubeFile(const CString& name, const CString& config, int html, winTextFile_c* index);
    int useFolder(const CString& folder);
    void writePageHeader(winTextFile_c* f, int format, const CString& unitName, const CString& config, double first,
                         double second, int isIndex);
    void writePointRow(winTextFile_c* f, int format, const mgPoint_c& p);
    void writeBendRow(winTextFile_c* f, int format, const mgPoint_c& p, double radius);
    void writePageEnd(winTextFile_c* f);
    void writeIndexRow(winTextFile_c* f, const CString& page);
    std::wstring valueText(double v, int format) const;
    static int orientLine(mgPoint_c& s, mgPoint_c& e, const mgPoint_c& previousEnd);
    static int hasJpegLibrary();
    void savePartPictures(moFabRouteTubeRef_c* tube, uiRouteFab_c* doc, const CString& config);
    static std::string toAnsi(const std::wstring& text, int format);
    // A message text with its argument; in HTML the argument is escaped.
    CString message(int id, const CString& arg, int format) const;
    void put(winTextFile_c* f, const std::wstring& text, int format);

    int m_relativeToStart = 0;
    int m_indexPage = 0;
    int m_savePictures = 0;
    CString m_basePath;
    int m_format = 0;
    int m_rowKind = 0;
    std::vector<CString> m_fileList;
    CString m_textFileName;
    CString m_currentFolder;
    CString m_outputPath;
    CString m_delimiter;
    CString m_dir;   // folder part of the output path
    CString m_name;  // file name of the output path without extension
    moLengthUnit_c m_units;
    int m_folderFailed = 0;
    int m_tubeFiles = 0;
    int m_banner = -1;  // unknown until a page asks
    // Looked up once per report, not once per tube or line end.
    double m_routeLength = 0.0;
    std::unordered_map<int, moFabRouteFittingRef_c*> m_fittingAtPoint;
};
