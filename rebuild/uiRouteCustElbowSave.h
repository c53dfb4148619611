#pragma once
#include "afx/CString.h"
#include "ui/su_CDialog.h"

#include <vector>

class moBaseRouteProperty_c;
class moModel_c;

// The custom elbow dialog: what a route arc that no library elbow fits
// gets. An alternate configuration of a library elbow file (treatment 0),
// a custom elbow saved as a local copy (3) or a formed bend (1). It lists
// the configurations of the library file that the host accepts for the
// treatment, pre-selecting the one whose connection point carries the
// arc's identifier, and can remember the answer for further arcs of the
// segment (preference 871). Where it was confirmed is kept for the process.
class QMLAPI uiRouteCustElbowSave : public su_CDialog {
public:
    // The identifier is the caller's; the units model (null: values shown
    // with "%lf") gives the length and angle units.
    uiRouteCustElbowSave(const CString& localFile, const CString& libraryFile, double size, double bendRadius,
                         double angle, const CString* identifier, int treatment, const moModel_c* unitsModel,
                         int formedBendWarning, int equation, moBaseRouteProperty_c* property);
    ~uiRouteCustElbowSave() override;

    virtual void OnCommandHelp();
    // The modal result (1 OK); the rectangle is kept, not read.
    virtual int doModalAt(const dlgRect_s& rect);

    void getResults(CString* localFile, CString* libraryFile, CString* config, int* treatment, int* remember) const;
    int getRadiusAnswer() const { return m_radiusAnswer; }
    int getFormedBendWarning() const { return m_formedBendWarning; }
    // Capture 1, or the first query of the process, records the dialog's
    // current rectangle; *out gets the kept one.
    void keptWindowRect(int capture, dlgRect_s* out);
    // Test hook: the process starts over (no rectangle kept).
    static void forgetKeptWindowRect();

    int fillConfigurationList(const CString& path);
    int findMatchingConfigurations(const CString& path);
    int findIdentifierIndex() const;
    void getConfigurationIdentifier(const moModel_c* model, const CString& config, CString* value) const;

    // What the dialog lists (read by tests and the caller).
    const std::vector<CString>& listedNames() const { return m_names; }
    const std::vector<double>& listedBendRadii() const { return m_radii; }
    int getTreatment() const { return m_treatment; }
    int isDucting() const { return m_ducting; }

protected:
    int OnInitDialog() override;
    void OnOK() override;
    void OnButtonClicked(int id) override;
    void OnEditUpdate(int id) override;
    CListBox* listBox() override { return &m_list; }

    void onChoiceChanged();
    void onBrowseLocalFile();
    void onBrowseLibraryFile();
    void onLibraryFileChanged();

private:
    CString lengthText(double metres) const;
    CString angleText(double radians) const;

    int m_treatment;
    CListBox m_list;
    CString m_selectedText;
    std::vector<CString> m_names;
    std::vector<CString> m_identifiers;
    CString m_localFile;
    CString m_libraryFile;
    CString m_configName;
    double m_angle;
    double m_bendRadius;
    double m_size;
    int m_preselected = 0;
    const CString* m_identifier;
    dlgRect_s m_rect;
    const moModel_c* m_units;
    int m_formedBendWarning;
    int m_remember = 0;
    int m_equation;
    double m_duct[3] = {0.0, 0.0, 0.0};
    int m_ducting = 0;
    int m_ductKind = -1;
    std::vector<double> m_radii;
    int m_radiusAnswer = 0;
};
