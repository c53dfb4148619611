#pragma once
#include "afx/CString.h"
#include "ui/su_CDialog.h"

class moComponent_c;
class uiModelDoc_c;
class uiSketchAligner_c;
class uoSelectedObj_c;

// The modal dialog (11242) in which the user chooses which of (at most) two
// components are aligned with the route sketch. Each has a check box (1956,
// 1959) beside a colour swatch (-1, 41); a checked component is selected in
// its colour (31, 32). The message line (43789) says what OK will do. OK
// aligns the checked components (fittings through the aligner, which
// releases the unchecked ones; references of a route by their own
// operation); Cancel releases them all. Both end the dialog as cancelled.
class QMLAPI rtuAlignWithSketchDlg_c : public su_CDialog {
public:
    static constexpr int kTemplate = 11242;
    static constexpr int kFirstCheck = 1956;
    static constexpr int kSecondCheck = 1959;
    static constexpr int kMessageLine = 43789;
    static constexpr int kFirstSwatch = -1;
    static constexpr int kSecondSwatch = 41;
    static constexpr unsigned kFirstColour = 31;
    static constexpr unsigned kSecondColour = 32;
    static constexpr int kNameChars = 50;

    // Fitting mode: a source naming the two components, the aligner and the
    // model (here one host object may play all three). Reference mode: no
    // source, and the references given (a lone second one moves first);
    // each is offered when a route holds it.
    rtuAlignWithSketchDlg_c(uiSketchAligner_c* source, uiSketchAligner_c* aligner, uiSketchAligner_c* model,
                            moComponent_c* first, moComponent_c* second, void* parent);
    ~rtuAlignWithSketchDlg_c() override;

    // Sets the message line from the two check states and names.
    void updateMessageText();
    int isFittingMode() const;
    moComponent_c* getFirstReference() const { return m_firstRef; }
    moComponent_c* getSecondReference() const { return m_secondRef; }
    // The message text for the check states and the names (each cut to its
    // first 50 characters), in fitting or reference mode.
    static CString messageFor(int fitting, int firstGiven, int secondGiven, int firstChecked, int secondChecked,
                              const CString& a, const CString& b);

    virtual void OnFirstComponentCheck();
    virtual void OnSecondComponentCheck();

protected:
    int OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnButtonClicked(int id) override;

private:
    void offer(int second, moComponent_c* comp);
    void check(int second);
    void drop(uoSelectedObj_c*& sel);
    uoSelectedObj_c* m_firstSel = nullptr;
    uoSelectedObj_c* m_secondSel = nullptr;
    uiSketchAligner_c* m_source;
    uiSketchAligner_c* m_aligner;
    uiSketchAligner_c* m_model;
    uiModelDoc_c* m_doc;
    int m_firstChecked = 0;
    int m_secondChecked = 0;
    int m_applied = 0;
    moComponent_c* m_firstRef;
    moComponent_c* m_secondRef;
    moComponent_c* m_offered[2] = {nullptr, nullptr};  // components given a check box
};
