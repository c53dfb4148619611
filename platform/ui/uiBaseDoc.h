#pragma once
#include "afx/CCmdTarget.h"
#include "afx/CString.h"

class QMLAPI uiBaseDoc_c : public CCmdTarget {
    DECLARE_DYNAMIC(uiBaseDoc_c)
public:
    uiBaseDoc_c() = default;
    ~uiBaseDoc_c() override = default;
    const CString& GetPathName() const { return m_pathName; }
    void SetPathName(const CString& p) { m_pathName = p; }
    const CString& GetTitle() const { return m_title; }
    void SetTitle(const CString& t) { m_title = t; }
    // Changed since it was opened or saved.
    int IsModified() const { return m_modified; }
    void SetModifiedFlag(int modified = 1) { m_modified = modified ? 1 : 0; }
    // The host's save option of the document (what a later save does with
    // a document opened on a caller's behalf); 0 until set.
    int getSaveOption() const { return m_saveOption; }
    void setSaveOption(int option) { m_saveOption = option; }
    // The save option of a document whose component went: it is not saved
    // again, and the next save of an assembly closes it.
    static constexpr int kSaveOptionDrop = 2;
    // The version of the host that last saved the document (a document made
    // by this host has the current one).
    static constexpr int kCurrentVersion = 9000;
    int getVersionNumber() const { return m_version; }
    void setVersionNumber(int v) { m_version = v; }

private:
    int m_version = kCurrentVersion;
    int m_modified = 0;
    int m_saveOption = 0;
    CString m_pathName;
    CString m_title;
};
