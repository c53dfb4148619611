/*
 * Keeps the choices and the file list of the route output page. The constructor that takes files
 * goes through setFileList, so a page opened on finished output logs its count as later changes
 * do.
 */
#include "ui/uiRouteOutputDlg.h"
#include "log/hostLog.h"

#include <string>

uiRouteOutputDlg_c::uiRouteOutputDlg_c(uiModelDoc_c* doc, const std::vector<CString>& files) : m_doc(doc) {
    setFileList(files);
}

void uiRouteOutputDlg_c::setSettings(int relative, int index, int pictures, int format, int rowKind,
                                     const CString& delim) {
    m_relative = relative;
    m_index = index;
    m_pictures = pictures;
    m_format = format;
    m_rowKind = rowKind;
    m_delim = delim;
}

void uiRouteOutputDlg_c::setFileList(const std::vector<CString>& files) {
    m_files = files;
    hostLogLine("output page lists " + std::to_string(files.size()) + " files");
}
