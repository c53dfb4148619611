/*
 * Runs the dialog that decides what an elbow arc without a fitting library configuration gets:
 * another library configuration, a custom copy or a formed bend. The radio buttons set the
 * treatment, and the treatment picks the check that filters the library part's configurations into
 * the list. Names, identifiers and radii sit in parallel vectors that share the list's index. OK
 * copies the boxes and the selection into members, so getResults is meant to be read after the
 * modal run. The window position is shared by all dialogs of the process.
 */
#include "rebuild/uiRouteCustElbowSave.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "rebuild/custElbowFiles.h"
#include "rebuild/custElbowIds.h"
#include "resources/stringTable.h"
#include "routeservices/routeFileHelpers.h"
#include "routing/moDuctElbowFittingSpecification.h"
#include "routing/moDuctingRouteProperty.h"
#include "routing/moElbowFittingSpecification.h"

#include <cmath>
#include <memory>

using namespace custElbowIds;

namespace {
// Where the last confirmed dialog was, for the next one of the process.
dlgRect_s g_keptRect{};
// Stays 1 until a rectangle has been captured, so the zeroed g_keptRect is not used as a position.
int g_capturePending = 1;
// Radii count as different only above this gap: 0.1 against 0.1000005 differs by 5e-7 and raises
// the question in OnOK, while 0.1 against 0.10000005 does not.
constexpr double kRadiusTol = 1e-7;
}  // namespace

// The identifier and the units model are held as pointers, not copied, so both must outlive the
// dialog. Either may be null: no identifier preselects the first row, no units model gives plain
// numbers. The property is read here only and may be null too.
uiRouteCustElbowSave::uiRouteCustElbowSave(const CString& localFile, const CString& libraryFile, double size,
                                           double bendRadius, double angle, const CString* identifier, int treatment,
                                           const moModel_c* unitsModel, int formedBendWarning, int equation,
                                           moBaseRouteProperty_c* property)
    : su_CDialog(kTplCustElbowSave, nullptr), m_treatment(treatment), m_localFile(localFile),
      m_libraryFile(libraryFile), m_angle(angle), m_bendRadius(bendRadius), m_size(size), m_identifier(identifier),
      m_units(unitsModel), m_formedBendWarning(formedBendWarning), m_equation(equation) {
    declareControls({kCtlOk, 2, kCtlSize, kCtlBendRadius, kCtlAngle, kCtlDuctFirst, kCtlDuctSecond, kCtlDuctFirstLabel,
                     kCtlDuctSecondLabel, kCtlAlternate, kCtlCustom, kCtlFormedBend, kCtlLibraryFile, kCtlBrowseLibrary,
                     kCtlLocalFile, kCtlBrowseLocal, kCtlConfigList, kCtlRemember});
    declareRadioGroup({kCtlAlternate, kCtlCustom, kCtlFormedBend});
    // Only a ducting route property switches the dialog to duct sections. The first two section
    // values are also displayed; the third goes only to the specification that checks
    // configurations.
    if (property && property->IsKindOf(RUNTIME_CLASS(moDuctingRouteProperty_c))) {
        auto* d = static_cast<moDuctingRouteProperty_c*>(property);
        for (int i = 0; i < 3; ++i) m_duct[i] = d->getSectionValue(i);
        m_ductKind = d->getDuctKind();
        m_ducting = 1;
    }
}

uiRouteCustElbowSave::~uiRouteCustElbowSave() = default;

// Setting the flag again makes the next keptWindowRect call capture, even when it is called with
// capture 0.
void uiRouteCustElbowSave::forgetKeptWindowRect() {
    g_keptRect = dlgRect_s{};
    g_capturePending = 1;
}

// Captures the window's rectangle when asked or when none has been taken yet, then hands out the
// kept one if out is given. The window must still exist for a capture, which is why OnOK calls
// this before EndDialog.
void uiRouteCustElbowSave::keptWindowRect(int capture, dlgRect_s* out) {
    if (g_capturePending || capture == 1) {
        GetWindowRect(&g_keptRect);
        g_capturePending = 0;
    }
    if (out) *out = g_keptRect;
}

int uiRouteCustElbowSave::doModalAt(const dlgRect_s& rect) {
    m_rect = rect;
    return DoModal();
}

// Any pointer may be null when the caller does not need that value. After a formed bend the file
// names are still those from before OK, as OnOK returns before reading the boxes.
void uiRouteCustElbowSave::getResults(CString* localFile, CString* libraryFile, CString* config, int* treatment,
                                      int* remember) const {
    if (localFile) *localFile = m_localFile;
    if (libraryFile) *libraryFile = m_libraryFile;
    if (config) *config = m_configName;
    if (treatment) *treatment = m_treatment;
    if (remember) *remember = m_remember;
}

// Without a units model the value is printed in metres with six decimals, so 0.05 becomes
// "0.050000".
CString uiRouteCustElbowSave::lengthText(double metres) const {
    if (m_units) return m_units->getDefaultLengthUnit().format(metres, 1, 0, -1, 0);
    CString s;
    s.Format(L"%lf", metres);
    return s;
}

CString uiRouteCustElbowSave::angleText(double radians) const {
    if (m_units) return m_units->getDefaultAngleUnit().format(radians, 1, 0, -1, 0);
    CString s;
    s.Format(L"%lf", radians);
    return s;
}

int uiRouteCustElbowSave::OnInitDialog() {
    keptWindowRect(0, nullptr);
    SetDlgItemText(kCtlSize, lengthText(m_size));
    SetDlgItemText(kCtlBendRadius, lengthText(m_bendRadius));
    SetDlgItemText(kCtlAngle, angleText(m_angle));
    SetDlgItemText(kCtlLocalFile, stripCloudCachePath(m_localFile));
    SetDlgItemText(kCtlLibraryFile, stripCloudCachePath(m_libraryFile));
    EnableControl(kCtlLibraryFile, 1);
    ShowControl(kCtlBrowseLibrary, 1);
    CheckDlgButton(kCtlAlternate, m_treatment == 0);
    CheckDlgButton(kCtlCustom, m_treatment == 3);
    CheckDlgButton(kCtlFormedBend, m_treatment == 1);
    if (hasControl(kCtlRemember)) {
        // The box starts from the stored preference, which OnOK writes back.
        m_remember = uiEnvironment_c::get()->getBOOL(prefRememberElbowAnswer);
        CheckDlgButton(kCtlRemember, m_remember);
    }
    fillConfigurationList(m_libraryFile);
    dlgRect_s kept;
    // The first dialog of the process gets its own rectangle back and so stays where it opened;
    // later ones move to where the last capture was made.
    keptWindowRect(0, &kept);
    SetWindowPos(nullptr, kept, 0x40);
    // Must follow the radio buttons and the library box, since it reads the treatment from the
    // former and, through the list refill, the path from the latter.
    onChoiceChanged();
    const int duct[] = {kCtlDuctFirstLabel, kCtlDuctFirst, kCtlDuctSecondLabel, kCtlDuctSecond};
    for (int id : duct) ShowControl(id, m_ducting);
    if (m_ducting) {
        ShowControl(kCtlSize, 0);
        // Disabled after onChoiceChanged, which does not touch this button, so a duct route cannot
        // switch to a formed bend later.
        EnableControl(kCtlFormedBend, 0);
        SetDlgItemText(kCtlDuctFirst, lengthText(m_duct[0]));
        SetDlgItemText(kCtlDuctSecond, lengthText(m_duct[1]));
    }
    return 1;
}

void uiRouteCustElbowSave::OnButtonClicked(int id) {
    switch (id) {
    case kCtlBrowseLocal: onBrowseLocalFile(); break;
    case kCtlBrowseLibrary: onBrowseLibraryFile(); break;
    case kCtlAlternate:
    case kCtlCustom:
    case kCtlFormedBend: onChoiceChanged(); break;
    default: break;
    }
}

void uiRouteCustElbowSave::OnEditUpdate(int id) {
    if (id == kCtlLibraryFile) onLibraryFileChanged();
}

// Takes the treatment from the radio buttons, falling back to the alternate configuration when
// none is checked, then enables the controls that treatment needs and refills the list.
void uiRouteCustElbowSave::onChoiceChanged() {
    if (IsDlgButtonChecked(kCtlAlternate)) {
        m_treatment = 0;
    } else if (IsDlgButtonChecked(kCtlCustom)) {
        m_treatment = 3;
    } else if (IsDlgButtonChecked(kCtlFormedBend)) {
        m_treatment = 1;
        if (m_formedBendWarning == 1) {
            if (ui_MessageBoxId(kMsgFormedBendWarning, MB_YESNO) == IDYES) {
                // A yes clears the flag, so the warning is not repeated when the user leaves the
                // formed bend and returns to it in the same dialog.
                m_formedBendWarning = 0;
            } else {
                CheckDlgButton(kCtlAlternate, 1);
                CheckDlgButton(kCtlFormedBend, 0);
                m_treatment = 0;
                return;
            }
        }
    } else {
        CheckDlgButton(kCtlAlternate, 1);
        m_treatment = 0;
    }
    EnableControl(kCtlLocalFile, m_treatment == 3);
    EnableControl(kCtlBrowseLocal, m_treatment == 3);
    for (int id : {kCtlLibraryFile, kCtlBrowseLibrary, kCtlConfigList}) EnableControl(id, m_treatment != 1);
    // Alternate and custom use different checks, so the rows change with the treatment. The empty
    // argument makes the refill take the path from the library box.
    if (m_treatment != 1) fillConfigurationList(CString());
}

// Rebuilds the list for the given path, or for the library box when it is empty. Returns 1 when at
// least one configuration matches, otherwise 0.
int uiRouteCustElbowSave::fillConfigurationList(const CString& given) {
    CString path = given;
    if (path.IsEmpty()) path = custElbowFiles::normaliseLibraryName(GetDlgItemText(kCtlLibraryFile));
    path = custElbowFiles::absoluteLibraryPath(path);
    int found = 0;
    if (custElbowFiles::exists(path)) {
        found = findMatchingConfigurations(path);
    } else {
        // A path without a file must clear the vectors here, or the previous library's rows would
        // stay. The other branch clears them itself.
        m_names.clear();
        m_identifiers.clear();
        m_radii.clear();
    }
    m_list.ResetContent();
    for (const CString& n : m_names) m_list.AddString(n);
    m_preselected = findIdentifierIndex();
    // OnOK uses the selected row as an index into m_radii, so the list box must keep the order in
    // which the names were added.
    m_list.SetCurSel(m_preselected);
    return found;
}

// Loads the part and keeps the configurations the current treatment's check accepts, with the
// radius that check reports. The three vectors are filled together and must stay equally long. A
// part that fails to load leaves them empty and returns 0.
int uiRouteCustElbowSave::findMatchingConfigurations(const CString& path) {
    m_names.clear();
    m_identifiers.clear();
    m_radii.clear();
    std::unique_ptr<moModel_c> model = custElbowFiles::loadPartModel(path);
    if (!model) return 0;
    std::vector<CString> configs;
    model->configurationMgr()->getConfigurationsList(3, 1, &configs);
    std::unique_ptr<moElbowFittingSpecification_c> spec;
    if (m_ducting)
        spec = std::make_unique<moDuctElbowFittingSpecification_c>(m_duct[0], m_duct[1], m_duct[2], m_angle,
                                                                   m_bendRadius, m_ductKind, CString(), 0);
    else spec = std::make_unique<moElbowFittingSpecification_c>(m_size, m_angle, m_bendRadius, CString(), 0);
    for (const CString& c : configs) {
        double radius = 0.0, angle = 0.0;
        int accepted = 0;
        // With treatment 1 neither check runs, so nothing is accepted and the list ends up empty.
        if (m_treatment == 3)
            accepted = spec->iCheckConfigurationForCustom(model.get(), c, &angle, &radius, m_equation);
        else if (m_treatment == 0)
            accepted = spec->iCheckConfigurationForAlternate(model.get(), c, &radius, m_equation);
        if (!accepted) continue;
        CString id;
        getConfigurationIdentifier(model.get(), c, &id);
        m_names.push_back(c);
        m_identifiers.push_back(id);
        m_radii.push_back(radius);
    }
    return m_names.empty() ? 0 : 1;
}

void uiRouteCustElbowSave::getConfigurationIdentifier(const moModel_c* model, const CString& config,
                                                      CString* value) const {
    custElbowFiles::configurationIdentifier(model, config, value);
}

// The first match wins and case is ignored: for "B" among "A", "b", "B" the result is 1. Index 0
// also stands for no identifier, no rows or no match, so it does not prove a match.
int uiRouteCustElbowSave::findIdentifierIndex() const {
    if (!m_identifier || m_identifier->IsEmpty() || m_names.empty()) return 0;
    for (size_t i = 0; i < m_identifiers.size(); ++i)
        if (m_identifiers[i].CompareNoCase(*m_identifier) == 0) return static_cast<int>(i);
    return 0;
}

void uiRouteCustElbowSave::onLibraryFileChanged() {
    // Typing only normalises the name and refills the list: the dialog is
    // confirmed by OK alone.
    CString text = custElbowFiles::normaliseLibraryName(GetDlgItemText(kCtlLibraryFile));
    // In cloud mode the member replaces the typed text, so a browsed file has to be in
    // m_libraryFile before this runs.
    if (isCloudModeActive(true)) text = m_libraryFile;
    fillConfigurationList(text);
}

void uiRouteCustElbowSave::onBrowseLibraryFile() {
    CString ext = custElbowFiles::partExtension().Mid(1);
    routeFileDialogInfo_s info(m_libraryFile, ext, CString(), 1, nullptr, 1, nullptr);
    info.filterHelper = setElbowFileFilter(&info);
    int cloud = 0;
    CString chosen = info.doModal(&cloud, false);
    if (cloud) m_libraryFile = chosen;
    if (chosen.IsEmpty()) return;
    SetDlgItemText(kCtlLibraryFile, stripCloudCachePath(custElbowFiles::absoluteLibraryPath(chosen)));
    // Called directly so that the list is refilled for the new file.
    OnEditUpdate(kCtlLibraryFile);
}

void uiRouteCustElbowSave::onBrowseLocalFile() {
    CString ext = custElbowFiles::partExtension().Mid(1);
    routeFileDialogInfo_s info(GetDlgItemText(kCtlLocalFile), ext, CString(), 0, nullptr, 0, nullptr);
    info.filterHelper = setElbowFileFilter(&info);
    int cloud = 0;
    CString chosen = info.doModal(&cloud, true);
    // Only the box changes; m_localFile follows when OnOK reads it. An empty choice leaves the box
    // as it was.
    if (!chosen.IsEmpty()) SetDlgItemText(kCtlLocalFile, chosen);
}

void uiRouteCustElbowSave::OnOK() {
    if (hasControl(kCtlRemember)) {
        m_remember = IsDlgButtonChecked(kCtlRemember);
        uiEnvironment_c::get()->setBOOL(prefRememberElbowAnswer, m_remember);
    }
    // A formed bend needs no file or configuration, so the dialog ends before the boxes are read
    // and without capturing its position.
    if (m_treatment == 1) {
        EndDialog(1);
        return;
    }
    m_libraryFile = custElbowFiles::normaliseLibraryName(GetDlgItemText(kCtlLibraryFile));
    m_localFile = custElbowFiles::normaliseLocalName(GetDlgItemText(kCtlLocalFile));
    const int sel = m_list.GetCurSel();
    // With no row selected the text is empty, and that becomes the configuration name getResults
    // returns.
    m_selectedText = sel >= 0 ? m_list.GetText(sel) : CString();
    // Only a custom elbow can raise the radius question, and only with a local file, a units model
    // to format both radii and a radius beyond the tolerance. An alternate configuration passes
    // without it, as there the arc takes the elbow's radius.
    if (sel >= 0 && m_treatment == 3 && !m_selectedText.IsEmpty() && !m_localFile.IsEmpty() && m_units &&
        static_cast<size_t>(sel) < m_radii.size() &&
        std::fabs(m_radii[static_cast<size_t>(sel)] - m_bendRadius) > kRadiusTol) {
        ShowWindow(0);
        m_radiusAnswer =
            ui_MessageBox(ut_FormatStringN(kMsgRadiusDiffers,
                                           {lengthText(m_bendRadius), lengthText(m_radii[static_cast<size_t>(sel)])}),
                          kStyleRadiusQuestion);
        // Cancel returns to the open dialog with m_configName unchanged; any other answer goes on
        // to confirm.
        if (m_radiusAnswer == IDCANCEL) {
            ShowWindow(5);
            return;
        }
    }
    m_configName = m_selectedText;
    keptWindowRect(1, nullptr);
    EndDialog(1);
    SetDlgItemText(kCtlLibraryFile, stripCloudCachePath(m_libraryFile));
    SetDlgItemText(kCtlLocalFile, stripCloudCachePath(m_localFile));
}

void uiRouteCustElbowSave::OnCommandHelp() {
    // The routing help is the application's help while the call runs.
    routeFileDialogInfo_s helpPath(true);
}
