#pragma once
#include "qmlexport.h"

#include <vector>

class CObject;
class CString;
class mgPoint_c;
class moModel_c;
class moReference_c;
class uiModelDoc_c;
class uiPickFilter_c;
class uoManipulator_c;
class uoSelectedObj_c;
class uoSelRequest_c;

// A document's selection: the selected items in the order they were
// selected. The manager owns the items.
class QMLAPI uiSelectionMan_c {
public:
    explicit uiSelectionMan_c(uiModelDoc_c* doc) : m_doc(doc) {}
    ~uiSelectionMan_c();
    uiSelectionMan_c(const uiSelectionMan_c&) = delete;
    uiSelectionMan_c& operator=(const uiSelectionMan_c&) = delete;

    uiModelDoc_c* getDocument() const { return m_doc; }
    // Selects an item (ownership passes to the manager). add 1 adds it to
    // the selection, 0 replaces the selection; notify is the host's redraw
    // flag. Logged as "selection submitted <type>". With notify, a command
    // the document asked to issue again after a selection
    // (uiModelDoc_c::insertPostSelect) is posted now. Answers 1.
    int submit(uoSelectedObj_c* item, int add, int notify);
    // Empties the selection. The six flags are the host's (which kinds of
    // selection and highlight to drop, whether to redraw); the system passes
    // 1, 1, 1, 0, 0, 1 before it makes a selection of its own. Logged as
    // "selection cleared".
    void clear(int a, int b, int c, int d, int e, int f);
    // Picks at a point of the model being edited, through the filter, which
    // makes the picked object (*out, not owned by the manager). The
    // regression flag and the name and flag handed to the filter are the
    // caller's. Answers 0 when something was picked, 1 when nothing was (or
    // there is no filter); *out stays as it was then. Logged as
    // "pick at <x> <y> <z> picked|nothing".
    int pick(uiPickFilter_c* filter, uiModelDoc_c* doc, const mgPoint_c& at, const CString& name, int regression,
             int flag, CObject** out);
    // Removes and frees one item; answers 0 when it is not selected.
    int remove(uoSelectedObj_c* item);

    // Inserts a part or assembly into the document's edited model as a new
    // component, read afresh from the model's file: a reference named by the
    // text (else after the file), placed at the origin, in *out. The
    // argument and the zeros are the host's. Answers 0 done, else a host
    // status (2: the file cannot be read). Logged as "component inserted
    // <name>".
    int insertComponent(moModel_c* model, void* arg, int, const CString& text, int, moReference_c** out, int, int, int,
                        int, int, int);

    int getSelectionCount() const { return static_cast<int>(m_items.size()); }
    // The most recently selected item, or null.
    uoSelectedObj_c* getLastSelected() const { return m_items.empty() ? nullptr : m_items.back(); }
    // Items of one selection type (-1: every type), most recent first.
    std::vector<uoSelectedObj_c*> getSelectedObjects(int type) const;
    int countOfType(int type) const;
    // The most recent item the request accepts, or null.
    uoSelectedObj_c* getLastSelectedObj(const uoSelRequest_c& request) const;
    // All items, oldest first.
    const std::vector<uoSelectedObj_c*>& items() const { return m_items; }
    // A flag of the host's that a route start sets when it selects the
    // component whose connection points the user is to pick.
    int getHostFlag() const { return m_hostFlag; }
    void setHostFlag(int f) { m_hostFlag = f; }
    // A flag of the host's held while a command makes a sketch dimension
    // from the selection; each raise from 0 is counted.
    int getDimensionFlag() const { return m_dimensionFlag; }
    void setDimensionFlag(int f) {
        if (f && !m_dimensionFlag) ++m_dimensionFlagRaises;
        m_dimensionFlag = f;
    }
    int dimensionFlagRaises() const { return m_dimensionFlagRaises; }
    // A flag of the host's held while an automation client has a route made
    // between two points; each raise from 0 is counted.
    int getAutomationFlag() const { return m_automationFlag; }
    void setAutomationFlag(int f) {
        if (f && !m_automationFlag) ++m_automationFlagRaises;
        m_automationFlag = f;
    }
    int automationFlagRaises() const { return m_automationFlagRaises; }

    // Manipulators shown with the selection (error callouts, callouts), oldest first.
    // The manager does not own them: whoever made one frees it, and it
    // takes itself out then.
    const std::vector<uoManipulator_c*>& manipulators() const { return m_manipulators; }
    void addManipulator(uoManipulator_c* m);
    // 1 when it was there.
    int removeManipulator(uoManipulator_c* m);
    // Lets every manipulator go (they stay with their owners, shown
    // nowhere); logged as "manipulators cleared <n>".
    void clearManipulators();

private:
    std::vector<uoManipulator_c*> m_manipulators;
    uiModelDoc_c* m_doc;
    std::vector<uoSelectedObj_c*> m_items;
    int m_hostFlag = 0;
    int m_dimensionFlag = 0;
    int m_dimensionFlagRaises = 0;
    int m_automationFlag = 0;
    int m_automationFlagRaises = 0;
};
