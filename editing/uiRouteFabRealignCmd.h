#pragma once
#include "ui/uiCommand.h"

#include <memory>

class mgXform_c;
class moComponent_c;
class moFabRouteInLineFittingRef_c;
class moFabricatedRoute_c;
class sgEntHandle;
class sgLineHandle;
class uiBaseView_c;
class rtRealignUndoObject_c;
class uiModelDoc_c;
class uiRoutingDropAligner_c;
class uiRouteStatusBarUtils_c;

// Turns an in-line fitting of the route into another of the snap
// orientations the drop aligner offers at its point: Tab shows the next,
// Shift+Tab the one before, Enter (or the left button) keeps the one on
// show. An odd orientation turns a reducer round: the route then records a
// rotated-reducer error at the point. A fitting held by mates, or with
// fewer than two orientations, is refused with message 12752 and the
// command ends at once (endedAtConstruction).
class QMLAPI uiRouteFabRealignCmd_c : public uiCommand_c {
    DECLARE_DYNAMIC(uiRouteFabRealignCmd_c)
public:
    uiRouteFabRealignCmd_c(uiModelDoc_c* document, moFabRouteInLineFittingRef_c* fitting, moFabricatedRoute_c* route);
    ~uiRouteFabRealignCmd_c() override;

    // Gives the fitting the snap transform at the current index, wrapped
    // into the aligner's range first; nothing without an aligner or a
    // transform there.
    void applySnapXform(uiBaseView_c* view);

    int getOrientationCount() const;
    int getCurrentOrientation() const { return m_current; }
    // The constructor ended the command (refused); its maker frees it.
    int endedAtConstruction() const { return m_endedEarly; }

    int iRun() override { return 1; }
    void iDone() override;
    // Puts the fitting back as it lay when the command started, with its
    // alignment: nothing was recorded in the route yet, so the route still
    // matches it and no undo step is left.
    void iAbort() override;
    // The fitting's placement, the route sketch and the route's properties
    // and reducer error from before the command, when the orientation kept
    // differs: undone alone and redone.
    uiUndoObject_c* createUndoObject() override;
    int onKeyDown(unsigned key, unsigned repeat, unsigned flags) override;

private:
    void refuse();
    std::unique_ptr<uiRoutingDropAligner_c> m_aligner;
    moComponent_c* m_fittingRef = nullptr;  // the fitting's component, not owned
    sgEntHandle* m_fittingPoint = nullptr;  // the fitting's, not owned
    int m_current = 0;
    moFabRouteInLineFittingRef_c* m_fitting;
    moFabricatedRoute_c* m_route;
    int m_endedEarly = 0;
    std::unique_ptr<uiRouteStatusBarUtils_c> m_prompt;
    std::unique_ptr<rtRealignUndoObject_c> m_undo;
    // The fitting's placement and alignment line before the first turn.
    std::unique_ptr<mgXform_c> m_startXform;
    std::unique_ptr<sgLineHandle> m_startAlignment;
};
