#pragma once
#include "ui/su_CModelessDialog.h"

#include <map>
#include <set>

class moFlattenedRoute_c;
class moUserUnits_c;
class sgEntHandle;
class uiSelectionMan_c;
class uiModelDoc_c;

// The form-board edit tools beside a picked segment of a flattened route:
// a row of checkable tool buttons and, under it, the value fields of the
// checked tool. Each click and value goes to the auto-layout engine as a
// form-board tool id; the engine's changes come back through the route
// document (UpdateToolValue), so both show the same tool and values. The
// route document owns the popup.
class QMLAPI uiFormBoardEditToolsPopup : public su_CModelessDialog {
    DECLARE_DYNAMIC(uiFormBoardEditToolsPopup)
public:
    static constexpr int kTemplate = 27113;

    // The window is made only when the edit-target model has a units table.
    uiFormBoardEditToolsPopup(uiModelDoc_c* document, moFlattenedRoute_c* flattenedRoute);
    ~uiFormBoardEditToolsPopup() override;

    // The engine changed a tool or a value.
    void UpdateToolValue(int tool, double value, int flag);
    void OnToolButton(int tool);
    // Buttons of the segment in a row, then the engine's active tool.
    void refreshLayout();
    void applyToolState(int tool, int checked);
    void refreshToolValues(int tool);
    // Beside the cursor unless the window was dragged by its strip; shown.
    void placeNearCursor();

    // ---- value fields ----
    double getEditValue(int field);
    void setEditValue(int field, double value);
    void refreshEditFromPage(int tool, int field);
    // 1 when |a| x L <= (1 - p / 100) x S holds; else the largest value of
    // the field that fits is written into it, shown in a tip, and 0.
    int checkSegmentBudget(int field);
    void showRangeMessage(int field, double lowest, double highest);
    // The length S of the picked flat segment (0 without one).
    double segmentLength() const;

    // ---- pointer ----
    // Client points. A press on the strip along the top drags the window
    // by its caption; a move inside asks for a leave notice; beyond the
    // margin around the client area the capture goes.
    void OnMouseMove(long x, long y) override;
    void OnLButtonDown(long x, long y) override;
    int isDragged() const { return m_drag; }

    int PreTranslateMessage(MSG* msg) override;

    // Facts of the selection, read again on each call.
    int selectedSegmentId() const;
    int selectedEntityType() const;
    int needsFlattening() const;
    int isFanOut() const;
    int wireFlag(int i) const { return i >= 0 && i < 3 ? m_wireFlags[i] : 0; }
    // The tool tip's string id of a control (0 none).
    int toolTipOf(int control) const;
    // The entity of the one selected sketch object, read over the sketch
    // segments, sketch items and external sketch segments picked; null when
    // not exactly one object of those is selected (count, when asked: how
    // many there are).
    static const sgEntHandle* oneSelectedSketchEntity(uiSelectionMan_c* sel, size_t* count = nullptr);
    // Button i of the table (0 to 11): its control and tool id.
    static int buttonControl(int i);
    static int buttonTool(int i);

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCommandNotify(int id, int code) override;
    void OnVScroll(int code, int position, int spinId) override;

private:
    void leaveField(int field);
    void commitFocusedField();
    void resetButtons();
    void hidePanels();
    void showPanel(int panel, int show);
    void growTo(int control);
    void enablePanel28();
    void checkButton(int i, int check) { CheckDlgButton(buttonControl(i), check); }
    void enableButton(int i, int on) { EnableControl(buttonControl(i), on); }
    void enableRange(int first, int last, int on);
    moUserUnits_c* unitsOf(int field) const;
    const sgEntHandle* selectedEntity() const;

    uiModelDoc_c* m_document;
    int m_baseWidth = 0, m_baseHeight = 0;
    moUserUnits_c* m_length = nullptr;  // of the model's units table
    moUserUnits_c* m_angle = nullptr;
    moUserUnits_c* m_percent = nullptr;
    int m_fanOut = 0;
    moFlattenedRoute_c* m_flat;  // not owned
    int m_drag = 0;
    std::map<int, int> m_toolTips;
    char m_wireFlags[3] = {0, 0, 0};
    double m_values[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // Fields whose text the last saving exchange refused: they show the
    // engine's value again and nothing of theirs is sent.
    std::set<int> m_exchangeFailed;
};
