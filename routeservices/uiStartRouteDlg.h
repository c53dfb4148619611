#pragma once
#include "afx/CString.h"
#include "ui/uiDialog.h"

// The dialog in which the user names the file of a new route assembly and
// the assembly template it is made from. The caller's string holds the file
// name (it follows the box on every read of the controls, on Cancel too);
// the template goes into the host's route assembly template preference.
class QMLAPI uiStartRouteDlg_c : public uiDialog_c {
public:
    uiStartRouteDlg_c(CString* fileName, int templateId);
    ~uiStartRouteDlg_c() override;

    // An empty name is refused (0). A name whose extension is not ext gets
    // ext appended (its own extension kept before it).
    static int normalizeFileName(CString& name, const CString& ext);
    // The template from the preference, or routeAssembly.asmdot in the
    // host's template folders; 1 when it exists (message 13158 when not).
    int initTemplate();
    // Asks the document manager to make a missing template; its answer.
    int updateTemplate(CString& name);
    CString getTemplateFolder() const;
    const CString& getTemplateName() const { return m_template; }

    void OnKillFocusFileName();
    void OnBrowseFile();
    void OnBrowseTemplate();
    void OnCancel() override;

    static constexpr int kFileNameBox = 4342;
    static constexpr int kBrowseFileButton = 4335;
    static constexpr int kBrowseTemplateButton = 4365;
    static constexpr int kTemplateText = 4353;

protected:
    int OnInitDialog() override;
    void OnOK() override;
    void OnButtonClicked(int id) override;
    // Typing into the name box ends with the box losing focus.
    void OnEditUpdate(int id) override;

private:
    // UpdateData: TRUE reads box 4342 into the caller's string, FALSE
    // writes the string into the box.
    void UpdateData(int save);
    CString* m_fileName;  // the caller's
    CString m_template;
};
