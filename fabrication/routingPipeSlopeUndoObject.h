#pragma once
#include "routing/moPipeSlopeMgr.h"
#include "routing/moWeldGapMgr.h"
#include "sketch/sgLineHandle.h"
#include "ui/skUndoObject.h"

#include <memory>
#include <vector>

class moFabricatedRoute_c;

// The undo step of adding, editing or removing a pipe slope (named with
// the text of "Add Slope", "Edit Slope" or "Remove Slope"): the route
// sketch as it was, with the route's slope and weld-gap stores, put back
// together.
class QMLAPI routingPipeSlopeUndoObject : public skUndoObject {
public:
    routingPipeSlopeUndoObject(uiModelDoc_c* document, moFabricatedRoute_c* route, const CString& name);
    ~routingPipeSlopeUndoObject() override;

    int undo() override { return doUndo(); }
    // A slope's undo cannot be made again: its redo refuses with the reason.
    int isRedoSupported() const override { return 0; }
    int doUndo();
    void setSlopedLines(const std::vector<sgLineHandle>& lines) { slopedLines = lines; }
    // Puts the slope entries back as they were when the step was made.
    void restoreSlopeEntries();
    // The undo's own route steps, on its copies of the slope's lines.
    void insertPermanentJunctions();
    int updateFittings();

    moFabricatedRoute_c* route;
    std::vector<sgLineHandle> slopedLines;
    moPipeSlope_c* slopeEntry = nullptr;

private:
    std::unique_ptr<moPipeSlopeMgr_c> m_slopes;  // copy of the store, null when the route had none
    moWeldGapMgr_c m_weldGaps;
};
