#pragma once
#include "ui/uiDialog.h"

class moRouteOptions_c;

// The routing options dialog: three options of the caller's route options
// record as check boxes, and the routing library folder. On OK the options
// go back into the record, the folder into the host preferences, and the
// host's kind-2 folder search rules end with the library folder once.
class QMLAPI uiRouteOptionsDialog : public uiDialog_c {
public:
    explicit uiRouteOptionsDialog(moRouteOptions_c* options);
    ~uiRouteOptionsDialog() override;
    void setShowHelp(int show) { m_showHelp = show; }
    void OnCancel() override;

    static constexpr int kTemplate = 1891;
    static constexpr int kCheck4115 = 4115;
    static constexpr int kCheck4189 = 4189;
    static constexpr int kCheck4190 = 4190;
    static constexpr int kLibraryFolderBox = 4126;
    static constexpr int kBrowseButton = 4123;
    static constexpr int kHelpButton = 57670;

protected:
    int OnInitDialog() override;
    void OnOK() override;
    void OnButtonClicked(int id) override;

private:
    void onBrowse();
    moRouteOptions_c* m_options;  // the caller's
    int m_showHelp = 0;
};
