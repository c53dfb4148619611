#pragma once
#include "afx/CString.h"
#include "qmlexport.h"
#include "ui/uiDialog.h"

#include <vector>

class filteredGuideline;
class suObList;

// The P&ID filtered-guidelines dialog: one row per shown connection, black
// when the assembly matched it, red with the reason in its tooltip when
// not. Picking a row shows that connection's guidelines. The connections
// are the host's; the dialog only points at them.
class QMLAPI uiPnIDFilteredGuidelinesDlg : public uiDialog_c {
public:
    struct row_s {
        CString text;
        bool matched = false;
        int image = 0;  // 0 matched, 1 not
        CString tooltip;
    };

    explicit uiPnIDFilteredGuidelinesDlg(suObList& connections);
    ~uiPnIDFilteredGuidelinesDlg() override;

    int OnInitDialog() override;
    // A new connection list: the rows are refilled unless both lists hold
    // the same connections; the selection stays while its row remains.
    void SetGuidelines(suObList& connections);
    void fillGuidelineList();
    static CString formatGuidelineText(const filteredGuideline& g);
    // The user picks a row: a new one becomes the selection and its
    // guidelines are shown (command 58697).
    void OnItemChanged(int row);
    // A row as a script reads it: "matched TEXT" or "unmatched TEXT:
    // TOOLTIP", with " (selected)" on the selected row; a pick is a click.
    int getRowCount() const override { return static_cast<int>(m_rows.size()); }
    CString getRowLine(int row) const override;
    void pickRow(int row) override { OnItemChanged(row); }

    const std::vector<row_s>& rows() const { return m_rows; }
    // The connections held (not owned).
    const std::vector<filteredGuideline*>& connections() const { return m_connections; }
    const CString& getSelectedText() const { return m_selectedText; }
    // The row shown selected, -1 for none.
    int getSelectedRow() const { return m_selectedRow; }

private:
    CString m_selectedText;
    std::vector<filteredGuideline*> m_connections;  // not owned
    std::vector<row_s> m_rows;
    int m_selectedRow = -1;
};
