#pragma once
#include "afx/CString.h"
#include "geom/mgPoint.h"
#include "ui/uoManipulator.h"

class uiModelDoc_c;

// A callout in the model: a label and a value with a leader to a target
// point. Whoever made it owns it; it is shown while it is one of the
// manipulators of its document's selection manager.
//
// Logged: "callout made <label> = <value>" when made, "callout changed
// <label> = <value> at X Y Z" when its label, value or target change,
// "callout hidden|visible <label>", "callout removed <label>" when freed.
class QMLAPI uoCalloutManipulator_c : public uoManipulator_c {
    DECLARE_DYNAMIC(uoCalloutManipulator_c)
public:
    uoCalloutManipulator_c(uiModelDoc_c* doc, const CString& label, const CString& value, const mgPoint_c& location);
    ~uoCalloutManipulator_c() override;
    int getManipulatorType() const override { return uoManipulatorCallout; }

    uiModelDoc_c* getDocument() const { return m_doc; }
    const CString& getLabel() const { return m_label; }
    const CString& getValue() const { return m_value; }
    const mgPoint_c& getTargetPoint() const { return m_target; }
    const mgPoint_c& getLocation() const { return m_location; }
    int isVisible() const { return m_visible; }
    void setLabel(const CString& label);
    void setValue(const CString& value);
    void setTargetPoint(const mgPoint_c& target);
    void setVisible(int visible);

    // Rows of the callout besides its label and value: a title row, the
    // value that cannot be typed into, the visual state it is drawn in and
    // the opaque colour (-1 none) used while it is made.
    const CString& getTitle() const { return m_title; }
    void setTitle(const CString& title) { m_title = title; }
    int isValueInactive() const { return m_valueInactive; }
    void setValueInactive(int row, int inactive) { m_valueInactive = row == 0 && inactive ? 1 : 0; }
    int getVisualState() const { return m_visualState; }
    void setVisualState(int state) { m_visualState = state; }
    int getOpaqueColour() const { return m_opaque; }
    void setOpaqueColour(int colour) { m_opaque = colour; }
    // A click on the callout goes to its proxy; answers the proxy's answer
    // (0 without one).
    int onLClick();

private:
    void logChange() const;
    uiModelDoc_c* m_doc;
    CString m_label;
    CString m_value;
    mgPoint_c m_location;
    mgPoint_c m_target;
    int m_visible = 1;
    CString m_title;
    int m_valueInactive = 0;
    int m_visualState = 0;
    int m_opaque = -1;
};
