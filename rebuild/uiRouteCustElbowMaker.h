#pragma once
#include "afx/CString.h"
#include "afx/suObList.h"
#include "qmlexport.h"

class moComponent_c;
class moFabRouteFittingRef_c;
class moFabricatedRoute_c;
class moPipeSketchMap_c;
class sgEntHandle;
class uiRouteFab_c;

// Settles what a route arc that no library elbow configuration fits gets:
// another configuration of a library elbow (treatment 0; the arc takes its
// bend radius), a formed bend (1), a custom elbow copied beside the
// assembly that keeps only the accepted configuration (3), or nothing when
// the user cancels (4). The user decides in the custom elbow dialog;
// play-back and regression runs decide alone. Lives on the elbow step's
// stack for one arc.
class QMLAPI uiRouteCustElbowMaker_c {
public:
    enum treatment_e { treatAlternate = 0, treatFormedBend = 1, treatCustom = 3, treatCancelled = 4 };

    uiRouteCustElbowMaker_c(moFabRouteFittingRef_c* fitting, const sgEntHandle* arc, uiRouteFab_c* doc,
                            moFabricatedRoute_c* route, moPipeSketchMap_c* pipeMap);
    uiRouteCustElbowMaker_c(const uiRouteCustElbowMaker_c&) = delete;
    uiRouteCustElbowMaker_c& operator=(const uiRouteCustElbowMaker_c&) = delete;

    // Appends the caller's remembered decisions (exsitingElbow_s, the
    // caller's) to the maker's list.
    void addExistingElbows(suObList& list);
    // 1 when the arc got an elbow; the treatment says why not.
    int makeElbowForArc();
    // Empties the caller's list, gives it the maker's records; the count.
    int takeExistingElbows(suObList* list);
    int getTreatment() const { return m_treatment; }

    int findExistingElbow(CString* libraryFile, CString* config, CString* localFile);
    CString createCustomElbow(CString* libraryFile, CString* config, double size, double angle, double bendRadius,
                              double* angleValue, int* remember);
    int useAlternateConfiguration(moFabRouteFittingRef_c* fitting, const CString& libraryFile,
                                  moPipeSketchMap_c* pipeMap, CString* config);
    int lookUpBendsAndElbowsSpec(double size, double bendRadius, double angle, CString* libraryFile, CString* config,
                                 int* formedBend);
    int findCustomConfiguration(const CString& libraryFile, double angle, double bendRadius, double size,
                                CString* config);
    int getConfigurationIdentifier(const moComponent_c* comp, const CString& config, CString* value) const;
    int isBendRadiusDrivenByEquation() const;
    int endWithResult(int result);

    // The folder custom elbow copies go to, for the process: empty at
    // start, then the parent document's path, then the last confirmed
    // local file. Test hook: forgetCustomElbowFolder starts over.
    static CString& customElbowFolder();
    static void forgetCustomElbowFolder() { customElbowFolder().Empty(); }

private:
    // The arc's segment id (-1 without a property).
    int arcSegmentId() const;
    // The local file name for a library file beside the folder's document.
    CString localFileName(const CString& folderPath, const CString& libraryFile, int vacant) const;
    // Shows a message: quiet runs (play-back, regression) show none.
    int isQuietRun() const;

    uiRouteFab_c* m_doc;
    moFabricatedRoute_c* m_route;
    moFabRouteFittingRef_c* m_fitting;
    const sgEntHandle* m_arc;
    moPipeSketchMap_c* m_pipeMap;
    moComponent_c* m_compRef;
    int m_treatment = 0;
    suObList m_existing;
    int m_specPending = 1;
    int m_radiusAnswer = 0;
};
