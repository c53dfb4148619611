#pragma once
#include "afx/CString.h"
#include "geom/mgXform.h"
#include "ui/asmuiDragDropCmd.h"

#include <map>

class moBaseConfiguration_c;
class moComponent_c;
class moConfigurationMgr_c;
class moFabRouteCompFactory_c;
class moFabricatedRoute_c;
class moModel_c;
class moReference_c;
class reUseRouteAssemblyWrapperCmd_c;
class sgPointHandle;
class suFullPath_c;
class uiDvePage_c;
struct identityAsItWas_s;

// Re-use of a route by drag and drop, made and driven by the re-use page.
//
// File mode: the route assembly being dragged (the data source) is saved
// under the command's file name, given the family identity "Uniq ID" and
// inserted at the drop point with its source's configuration and alternate
// name, its tube parts saved as files of their own.
//
// Connector mode: a component of the route being edited (a connector at a
// route end) is dragged to a new place; its stub lines are laid again along
// its connection directions at their recorded lengths.
//
// Either drop ends the command and posts WM_REUSE_DROP_DONE to the page; a
// refused drop leaves it running and posts nothing.
class QMLAPI reUseRouteDragDropCmd_c : public asmuiDragDropCmd_c {
    DECLARE_DYNAMIC(reUseRouteDragDropCmd_c)
public:
    // Connector (reference) mode: the component being moved and its route
    // record; both may be null. The component is hidden while it is dragged.
    reUseRouteDragDropCmd_c(uiModelDoc_c* doc, int connectorMode, moComponent_c* reference,
                            moFabRouteCompFactory_c* factory, uiDvePage_c* page);
    // File mode: the copy is saved as fileName.
    reUseRouteDragDropCmd_c(uiModelDoc_c* doc, CString fileName, uiDvePage_c* page);
    ~reUseRouteDragDropCmd_c() override;

    int iRun() override;
    void iAbort() override;
    void iDone() override;
    int abortCommandWithESC() override;
    virtual int isAbortable() { return m_abortable; }
    virtual int isReuseRouteCmd() { return 1; }
    virtual int isEnabled(int what) { return what == 0 ? 1 : 0; }

    void createDataSource(uiModelDoc_c* doc) override;
    int onAddReferenceDrop(moReference_c* reference, mgPoint_c& point) override;
    int onDragEnter(uiBaseView_c* view, unsigned long keyState, const CPoint& point) override;
    int onDragOver(uiBaseView_c* view, unsigned long keyState, const CPoint& point) override;
    int onDragLeave(uiBaseView_c* view) override;
    int onDrop(uiBaseView_c* view, unsigned long keyState, const CPoint& point) override;

    virtual void setFileName(CString fileName) { m_fileName = fileName; }
    void setComprefName(CString name) override { m_comprefName = name; }
    CString getComprefName() override { return m_comprefName; }
    // The rebuild of the dropped route's segments as splines (change route
    // sketch on).
    virtual int AddSplinesAndAddDimensionsForRouteSegments(moFabricatedRoute_c* route);

    // ---- what the page sets and reads ----
    void SetChangeRouteSketch(int on) { m_changeRouteSketch = on; }
    void SetRouteAssemblyEditAfterDrop(int on) { m_editAfterDrop = on; }
    void setInvokingCommand(reUseRouteAssemblyWrapperCmd_c* cmd) { m_invoking = cmd; }
    reUseRouteAssemblyWrapperCmd_c* getInvokingCommand() const { return m_invoking; }
    int isDroppingConnector() const { return m_connectorMode; }
    const CString& getFileName() const { return m_fileName; }
    // The page's Cancel: aborts the command, unless an Escape abort is
    // running already.
    void OnCancelFromDve();

    // ---- shared operations ----
    // The name a re-used route assembly registers with the document's
    // name manager (see the source).
    static CString processAndGetRouteAssemblyName(CString name, uiModelDoc_c* doc);
    // The configuration shows the name: its own-name flag goes, its
    // alternate-name flag comes. Nothing for a null configuration.
    void SetAlterNateName(moBaseConfiguration_c* config, CString name);
    CString GetUniqIdFromCustomProperty(moModel_c* model);
    void SetUniqIdToCustomProperty(moModel_c* model, CString value);
    // The point becomes the other end of the first line at it whose index
    // the map holds; it stays when there is none.
    static void findRightPointToRoute(sgPointHandle& point, std::map<int, double>& entities);

protected:
    // The two drops; the tubing command lays its stubs its own way.
    int dropRouteAssembly(uiBaseView_c* view, unsigned long keyState, const CPoint& point, int tubing);
    int dropConnector(uiBaseView_c* view, unsigned long keyState, const CPoint& point, int tubing);
    // The route assembly drop's phases: the source saved as the copy and
    // opened again (null, the source as it was and the person told, when
    // that fails), and the copy dropped into the assembly.
    uiModelDoc_c* saveCopyOfSource(moModel_c* source, moConfigurationMgr_c* sourceConfigs, const CString& sourceName,
                                   const CString& configuration, int tubing, const identityAsItWas_s& identityWas);
    void dropCopy(uiBaseView_c* view, unsigned long keyState, const CPoint& point, moModel_c* target, moModel_c* copy,
                  const CString& configuration, const suFullPath_c& path);
    // The connector drop's phases: the host's insert of the copy, the route
    // of routeAssembly (when it has one) held still through it, answering
    // what the insert answered; and the moved component's stub lines laid
    // again from its connection points, placed at `final`, at their
    // recorded lengths.
    int insertWithRouteHeld(uiBaseView_c* view, unsigned long keyState, const CPoint& point, moModel_c* routeAssembly);
    void layStubsAgain(moFabricatedRoute_c* route, moModel_c* routeAssembly, const mgXform_c& final, int tubing);
    // Ends a drop: done, the moved component shown, the page told.
    void endDrop(unsigned word);
    void showMovedComponent(int visible);
    moComponent_c* movedComponent() const;
    // Every mate of the copy hands its first entity of the copy to the
    // component being moved, and is rebuilt; answers how many did. At the
    // connector drop (m_droppingConnector) the factory's state is brought
    // up to date after each mate.
    int handMatesToMovedComponent(moComponent_c* copy);
    // Saves the dropped route's tube parts as files of their own beside the
    // copy; answers how many were saved.
    int saveTubeParts(moFabricatedRoute_c* route, moModel_c* droppedModel, const CString& folder, const CString& name);
    int savePipeParts(moFabricatedRoute_c* route, moModel_c* droppedModel, const CString& folder, const CString& name);

    CString m_fileName;
    uiModelDoc_c* m_sourceDoc = nullptr;
    int m_connectorMode = 0;
    moComponent_c* m_reference = nullptr;
    moFabRouteCompFactory_c* m_factory = nullptr;
    int m_abortable = 0;
    int m_editAfterDrop = 0;
    uiDvePage_c* m_page = nullptr;
    CString m_comprefName;
    moReference_c* m_dropped = nullptr;
    mgXform_c m_dragXform;
    // Raised while a connector drop runs: the host's insert passes over the
    // copy once more, and the mates it hands then are the drop's.
    int m_droppingConnector = 0;
    int m_changeRouteSketch = 0;
    reUseRouteAssemblyWrapperCmd_c* m_invoking = nullptr;
    int m_notEscape = 1;
};
