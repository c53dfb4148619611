#pragma once
#include "routing/moPipeSlopeMgr.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "ui/skUndoObject.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class moFabricatedRoute_c;
class pipeSlopeHelper_c;

// A pipe or tube of the route that a slope step moved off a line it took
// away, onto the line that took that line's place: its component's name
// and the lines it named before and after.
struct slopeRecordMove_s {
    CString component;
    int tube = 0;
    std::vector<sgEntHandle> before, after;
};

// The route's pipes and tubes that name the line `gone` name the line
// `kept` instead (a tube that already runs on `kept` only loses `gone`), so
// no record names a line the sketch no longer has. Each move is returned.
std::vector<slopeRecordMove_s> moveRouteRecords(moFabricatedRoute_c* route, int gone, int kept);
// Moves made by moveRouteRecords taken back, the last first: a record still
// naming what the move gave it names what it named before.
void takeBackRouteRecordMoves(moFabricatedRoute_c* route, const std::vector<slopeRecordMove_s>& moves);

// The undo step of adding, editing or removing a pipe slope (named with
// the text of "Add Slope", "Edit Slope" or "Remove Slope"). It keeps copies
// of the slope's lines and points and replays the slope's own steps on
// them around the sketch's undo: the olets, weld gaps, mates and slope
// entries of the slope go, the sketch comes back, and those of the slope
// the sketch held come back with it.
class QMLAPI routingPipeSlopeUndoObject : public skUndoObject {
public:
    routingPipeSlopeUndoObject(uiModelDoc_c* document, moFabricatedRoute_c* route, const CString& name);
    ~routingPipeSlopeUndoObject() override;

    int undo() override { return doUndo(); }
    // A slope's undo cannot be made again: its redo refuses with the reason.
    int isRedoSupported() const override { return 0; }
    int doUndo();
    void setSlopedLines(const std::vector<sgLineHandle>& lines) { slopedLines = lines; }
    // Copies of the record's lines, points and end flags.
    void takeRoles(const pipeSlopeHelper_c& record);
    // Copies of a stored slope's roles; the end flags follow from its split
    // points.
    void takeRoles(const moPipeSlope_c& entry);
    // Copies of the entries of the lines (and of the lines filed under
    // them), for restoreSlopeEntries; the first becomes slopeEntry.
    void keepEntries(const moPipeSlopeMgr_c& store, const std::vector<sgLineHandle>& lines);
    // The slope an edit made in place of the one this step keeps: the
    // undo takes it away before the sketch comes back.
    void takeEditedSlope(const pipeSlopeHelper_c& record);
    // Puts the kept slope entries back as they were when the step was made.
    void restoreSlopeEntries();
    // The undo's own route steps, on its copies of the slope's lines.
    void insertPermanentJunctions();
    void removeSlopeEntries();
    int updateFittings();
    // Pipes and tubes the step moved off the lines it took away: the undo
    // moves them back once the sketch has those lines again.
    void keepRecordMoves(const std::vector<slopeRecordMove_s>& moves) {
        m_moves.insert(m_moves.end(), moves.begin(), moves.end());
    }

    moFabricatedRoute_c* route;
    sgLineHandle selectedFixedLine, slopedLine, fixedStubLine, moveableStubLine, fixedRunLine, moveableRunLine;
    sgPointHandle fixedPoint, moveablePoint;
    int fixedEndFree = 0, moveableEndFree = 0;
    std::vector<sgLineHandle> slopedLines;
    // The kept copy of the slope's entry (null until one is kept).
    const moPipeSlope_c* slopeEntry = nullptr;

private:
    struct roles_s;
    // A slope record over a set of copies, to run the slope's own steps on.
    std::unique_ptr<pipeSlopeHelper_c> recordOf(const roles_s& r) const;
    roles_s ownRoles() const;
    void removeSlopeEntriesOf(const roles_s& r);
    void moveMatesToSlopedLine(const roles_s& r);
    void restoreMatesToSelectedLine(const roles_s& r);
    void insertPermanentJunctionsOf(const std::vector<sgLineHandle>& lines);
    // The lines of the run: the sloped lines and those filed under them.
    std::vector<sgLineHandle> runLines(const std::vector<sgLineHandle>& sloped) const;
    int m_recorded = 0;
    std::map<int, moPipeSlope_c> m_entries;
    std::vector<std::pair<int, int>> m_filed;  // line, the sloped line it is filed under
    std::unique_ptr<roles_s> m_edited;
    std::vector<slopeRecordMove_s> m_moves;
};
