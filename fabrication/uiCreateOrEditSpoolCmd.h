#pragma once
#include "afx/CString.h"
#include "ui/uiBaseCommand.h"

#include <map>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

class moBaseRouteProperty_c;
class moComponent_c;
class moFabRouteFittingRef_c;
class moFabricatedRoute_c;
class moFtrFolder_c;
class moModel_c;
class moRoutingSpoolFolder_c;
class rtRoutingSpoolFolderUndoObject;
class sgEntHandle;
class uiSelectionMan_c;
class utStatus_c;
class spoolRouteView_c;

// Makes or edits a pipe spool of the edited route: the route segments it
// spans, its components and the components that adjoin it, its name and
// colours. The spool is a folder of the document's feature tree. Driven by
// the spool page (set, check, OK or Cancel) or by the route document (fill
// and done, or only file one new part into an existing spool).
class QMLAPI uiCreateOrEditSpoolCmd_c : public uiBaseCommand_c {
    DECLARE_DYNAMIC(uiCreateOrEditSpoolCmd_c)
public:
    explicit uiCreateOrEditSpoolCmd_c(uiModelDoc_c* doc);
    ~uiCreateOrEditSpoolCmd_c() override;

    void setSpoolName(CString name) { spoolName = name; }
    void setSpoolColor(unsigned long color) { spoolColor = color; }
    void setAdjoiningCompColor(unsigned long color) { adjoiningColor = color; }
    // The colour given for the spool's segments.
    void setColor(unsigned long color) { segmentColor = color; }
    // Edit mode: the spool folder to update.
    void setSpoolFolder(moRoutingSpoolFolder_c* folder) { spoolFolder = folder; }

    // Refused (0) for null or a component already adjoining the spool;
    // otherwise added once, 1.
    int addSpoolComponents(moComponent_c* comp);
    // Refused (0) for null or a component already one of the spool's.
    int addAdjoiningComponents(moComponent_c* comp);
    // 0 for null; otherwise added once, 1.
    int addRouteSegment(moBaseRouteProperty_c* segment);

    // The checks of the lists; each leaves its message id in the status
    // and answers 0 when it fails. A later failure's message replaces an
    // earlier one. Nothing changes.
    int isValidDataForSpool(utStatus_c* status);
    int AreValidSpoolComponents(utStatus_c* status);
    int AreValidAdjoiningComponents(utStatus_c* status);
    int AreValidRouteSegments(utStatus_c* status);

    // Files the component in the spool's folder, made when needed; null
    // makes the folder only. Nothing without a spool name.
    void addComponentToFolder(moComponent_c* comp);
    // Files what the route made on one route entity: its pipes and the
    // couplings on a plain line, else the fitting at the entity; each filed
    // component is also appended to the list when one is given.
    void addLineFittingsToFolder(const sgEntHandle& ent, std::vector<moComponent_c*>* collected);

    // The selection's route segments (each property takes the spool's name
    // and colour) and components join the spool's lists.
    void addSelection(uiSelectionMan_c* sel, const CString& name, unsigned long color);
    // A part the route made anew on a spool's line joins the spool's
    // folder (the rebuild's and the in-line drop's hand-off).
    static void fileNewPartInSpool(const CString& spool, unsigned long color, moComponent_c* comp);

    // The spool page's OK and Cancel.
    void OnOkFromDve();
    void OnCancelFromDve();
    int isMessageFromCmd() const { return messageFromCmd; }
    int isAbortive() const { return abortive; }
    int isAbortable() const { return abortable; }
    // The spool page drives the command.
    void setPageAttached(int v) { pageAttached = v; }

    const CString& getSpoolName() const { return spoolName; }
    unsigned long getSpoolColor() const { return spoolColor; }
    unsigned long getAdjoiningColor() const { return adjoiningColor; }
    const std::vector<moBaseRouteProperty_c*>& getSegments() const { return routeSegments; }
    const std::vector<moComponent_c*>& getSpoolComponents() const { return spoolComponents; }
    const std::vector<moComponent_c*>& getAdjoiningComponents() const { return adjoiningComponents; }
    moRoutingSpoolFolder_c* getSpoolFolder() const { return spoolFolder; }
    moFabricatedRoute_c* getRoute() const { return routeModel; }

protected:
    int iRun() override;
    void iAbort() override;
    void iDone() override;
    // The page's OK is one undo step: the folders and segments as they were
    // when the page started, unless the done step pushed its own.
    uiUndoObject_c* createUndoObject() override;
    int abortCommandWithESC() override { return 1; }

private:
    // What one walk along the spool's segments keeps.
    struct walk_s {
        const spoolRouteView_c& view;
        const std::unordered_set<unsigned>& ids;         // the spool's segment ids
        std::unordered_set<const moComponent_c*> among;  // whose olets lead on
        std::unordered_set<long long> visited;           // entities walked over
        std::unordered_set<const void*> walked;          // fittings walked from
        std::unordered_set<unsigned>& traced;            // spool segments reached
    };
    // The walk along the spool's segments from a fitting's point: every
    // spool segment reached goes into traced. A fitting is walked from
    // once, so the walk ends on every route, olet loops included.
    void traceFitting(walk_s& walk, int point);
    // The three checks on one look at the route.
    int validSpoolComponents(const spoolRouteView_c& view, const std::unordered_set<unsigned>& ids, utStatus_c* status);
    int validAdjoiningComponents(const spoolRouteView_c& view, const std::unordered_set<unsigned>& ids,
                                 utStatus_c* status);
    int validRouteSegments(const spoolRouteView_c& view, const std::unordered_set<unsigned>& ids, utStatus_c* status);
    // The folder the spool's members go to: the edited one, a folder of the
    // spool's name, or a new spool folder (when make is set), made where the
    // assembly's mates begin, the component it spans moved there first.
    moRoutingSpoolFolder_c* folderFor(int make, moFtrFolder_c** plain, moComponent_c* spanning = nullptr);
    // The other spool folders of the document that hold one of this spool's
    // segments or components.
    std::vector<moRoutingSpoolFolder_c*> spoolsGivingUp() const;
    // What this spool took leaves those spools; one left with no component
    // and no segment is dissolved.
    void releaseFromOtherSpools(const std::vector<moRoutingSpoolFolder_c*>& others);

    int messageFromCmd = 0;
    int fromPage = 0;
    int abortable = 0;
    int pageAttached = 0;
    int abortive = 0;
    CString spoolName;
    unsigned long spoolColor = 0xffffff;
    unsigned long adjoiningColor = 0xffffff;
    std::vector<moComponent_c*> spoolComponents;
    std::vector<moComponent_c*> adjoiningComponents;
    moModel_c* editTargetModel = nullptr;
    unsigned long segmentColor = 0xffffff;
    moRoutingSpoolFolder_c* spoolFolder = nullptr;
    std::vector<moBaseRouteProperty_c*> routeSegments;
    // Taken when the page starts the command, before the selection marks
    // any segment; pushed when the page's OK files the spool.
    std::unique_ptr<rtRoutingSpoolFolderUndoObject> pageStep;
    moFabricatedRoute_c* routeModel = nullptr;
    // The route's properties before the selection marked them with the
    // spool: a spool refused or cancelled leaves the route as it was.
    std::unique_ptr<std::map<std::pair<int, int>, moBaseRouteProperty_c>> propertiesBefore;
};
