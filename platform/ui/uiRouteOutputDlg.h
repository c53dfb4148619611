#pragma once
#include "afx/CString.h"

#include <vector>

class uiModelDoc_c;

// The host's route output page: the user's choices for bend tables (and
// pipe outputs) of the route of a document, and the list of files written,
// which the page shows.
class QMLAPI uiRouteOutputDlg_c {
public:
    explicit uiRouteOutputDlg_c(uiModelDoc_c* doc) : m_doc(doc) {}
    // A page that lists files already written.
    uiRouteOutputDlg_c(uiModelDoc_c* doc, const std::vector<CString>& files);

    uiModelDoc_c* getDocument() const { return m_doc; }
    // Settings: relative co-ordinates, index page and pictures (> 0 for
    // on), the format (0 text, 1 HTML, 2 HTML with banner and pictures) and
    // the rows (0 points, 1 bends).
    int getRelativeCoords() const { return m_relative; }
    int getIndexPage() const { return m_index; }
    int getSavePictures() const { return m_pictures; }
    int getFormat() const { return m_format; }
    int getRowKind() const { return m_rowKind; }
    CString getDelim() const { return m_delim; }
    void setSettings(int relative, int index, int pictures, int format, int rowKind, const CString& delim);

    // The files the page lists; logged as "output page lists <n> files".
    void setFileList(const std::vector<CString>& files);
    const std::vector<CString>& getFileList() const { return m_files; }

    // Pipe outputs: the materials section, the configuration name where a
    // part has no item code or description, inch output (> 0 for on).
    int getWithMaterials() const { return m_materials; }
    int getConfigNameFallback() const { return m_configFallback; }
    int getImperial() const { return m_imperial; }
    void setPipeOutputSettings(int materials, int configFallback, int imperial) {
        m_materials = materials;
        m_configFallback = configFallback;
        m_imperial = imperial;
    }

private:
    uiModelDoc_c* m_doc;
    int m_relative = 0;
    int m_index = 0;
    int m_pictures = 0;
    int m_format = 0;
    int m_rowKind = 0;
    CString m_delim;
    std::vector<CString> m_files;
    int m_materials = 1;
    int m_configFallback = 1;
    int m_imperial = 0;
};
