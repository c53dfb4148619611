#pragma once
#include "app/hostVerbUndo.h"
#include "qmlexport.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

// The host's check mode: after every script step that changes the model it
// checks what must always hold, and answers the first breach.
//   - the undo check (hostUndoCheck_c): a change leaves one undo step;
//   - the route model (checkRouteModel): relations hold, every pipe on a
//     live line of its own and covering its run, no two on one stretch;
//   - undo and redo: undoing the step gives what a save would have written
//     before it, redoing what it wrote after;
//   - a rebuild straight after a rebuild changes nothing;
//   - files: no document saved empty, no part file written by two route
//     assemblies with different contents (the same plant open, the file
//     not deleted between), every piping component
//     file read back by the project's reader without a problem;
//   - a refused step (failed, or refused as the script expects) changed
//     nothing;
//   - save and reopen (roundTrip): at `check-roundtrip` and at the end;
//   - every message the step loaded has its text (no "#<id>").
// The checks that undo, redo, rebuild or save run in a copy of the host
// process writing into a scratch copy of the output folder, so the run's
// model, undo steps, event log and files stay as the script sees them.
class QMLAPI hostModelCheck_c {
public:
    hostModelCheck_c();
    ~hostModelCheck_c();
    hostModelCheck_c(const hostModelCheck_c&) = delete;
    hostModelCheck_c& operator=(const hostModelCheck_c&) = delete;

    void before(const hostScriptStep_s& s);
    // Answers 0 with *why (what broke) at a breach.
    int after(const hostScriptStep_s& s, std::string* why);
    // After a step the host refused (it failed, or showed the refusal the
    // script expects): the refusal left the plant as the step found it,
    // the same top document with the same undo steps, what a save writes
    // and the route errors and callouts. Answers 0 with *why when not.
    int refused(const hostScriptStep_s& s, std::string* why);

    // Saves the plant, closes and opens it again: what a save writes must
    // be the same. Runs in a copy of the host; answers 0 with *why when the
    // model came back different. Passes without an open plant.
    static int roundTrip(std::string* why);

    // Runs `check` in a copy of this host process whose writes go to a
    // scratch copy of the output folder, and answers its text (empty: it
    // passed). A copy that crashes or hangs answers why.
    static std::string inCopy(const std::function<std::string()>& check);

    // Where two texts of what a save would write first differ, for a
    // breach's message.
    static std::string firstDifference(const std::string& want, const std::string& got);

    // A document under the output folder (the root without one) that is 0
    // bytes; empty when none is. Looked for once the host has stopped: a
    // file made empty only to prove that its name can be written goes then.
    static std::string emptyDocument();

    // The files under the root folder that are not the run's own (outside
    // the output folder, the build folders and hidden ones), each with its
    // size and time of change: what a run must leave as it found it.
    // `changedOutside` answers the first that a run made, changed or
    // removed since `filesOutside` was taken; empty when none.
    using fileTree_t = std::map<std::string, std::string>;
    static fileTree_t filesOutside(const std::string& root, const std::string& out);
    static std::string changedOutside(const fileTree_t& before, const fileTree_t& after);

private:
    void fileWritten(const std::string& line);

    hostUndoCheck_c m_undo;
    size_t m_logAt = 0;
    // Part files written since the plant opened: for each, what the route
    // being edited at the time (its assembly's model; null: none) last
    // wrote into it.
    struct written_s {
        std::string bytes;
        int step = 0;  // the step that wrote them
    };
    std::map<std::string, std::map<const void*, written_s>> m_partBytes;
    int m_steps = 0;           // steps begun
    std::string m_plantTitle;  // the top document's title at the step's start
    // The plant as the step found it, for a refusal to leave so.
    const void* m_topBefore = nullptr;
    int m_undoStepsBefore = 0;
    std::string m_savedBefore;
    std::string m_routeStateBefore;
    // The route errors and callouts when the undo check last took the
    // model's state, and the time before.
    std::string m_errorsSettled;
    std::string m_errorsBefore;
    int m_statesTaken = 0;
    int m_stepsSinceTaken = 0;  // steps begun since then
    std::filesystem::file_time_type m_stepBegan;
};
