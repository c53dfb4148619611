#pragma once
#include "editing/uiSplitRouteCmd.h"

class moFabricatedRoute_c;
class moJunction_c;

// The splice page's command that splits an electrical route segment at a
// picked point (or takes a picked end point) and has the route document
// place a splice part there. The page hands over its junction slot: the
// junction there names the splice and gives its flags, and receives the new
// splice junction.
class QMLAPI rtuiSpliceCmd_c : public uiSplitRouteCmd_c {
    DECLARE_DYNAMIC(rtuiSpliceCmd_c)
public:
    // The text is not kept (the page sets the part with setSpliceCompPath).
    rtuiSpliceCmd_c(uiModelDoc_c* doc, const CString& text, moJunction_c** junction);
    ~rtuiSpliceCmd_c() override;

    uiUndoObject_c* createUndoObject(const CString& name) override;
    int iRun() override;
    void iAbort() override;
    void iDone() override;
    int isAbortive() const { return 0; }
    int isAbortable() const { return 0; }
    int onStartDrag(uiBaseView_c* view, const mgPoint_c& point) override;
    void onDynamicHighlight(uiBaseView_c* view, const mgPoint_c& point) override;
    virtual void setSpliceCompPath(const CString& path) { m_path = path; }
    virtual void setCompRefName(const CString& name) { m_refName = name; }
    virtual CString getCompRefName() { return m_refName; }

    const CString& getSpliceCompPath() const { return m_path; }
    int isSplicePlaced() const { return m_placed; }
    // The rule of entities that may not be picked for a splice: temporary
    // guidelines, construction geometry, splice stubs, what the route
    // counts, segments without route property, splice points and points
    // holding an in-line fitting. Nonzero: rejected.
    static int rejects(moFabricatedRoute_c* route, const sgEntHandle* entity);
    // The selection manager's sketch filter while the command runs (data:
    // the command).
    static int sketchFilter(const sgEntHandle* entity, void* data);
    // A splice command going away tells the splice page that is up in the
    // document's frame (its command-ended call, with the command or null).
    static void tellPageCommandEnded(uiModelDoc_c* doc, CObject* command);
    // A splice command going away lets the selection's manipulators go,
    // unless the last thing picked is a manipulator that keeps them.
    static void clearSelectionManipulators(uiModelDoc_c* doc);
    // The route model of the document's edit target (null when none).
    static moFabricatedRoute_c* routeOfEditTarget(uiModelDoc_c* doc);

private:
    void removeFilter();

    CString m_path;
    CString m_refName;
    moJunction_c** m_slot;
    moFabricatedRoute_c* m_route;
    int m_placed = 0;
};
