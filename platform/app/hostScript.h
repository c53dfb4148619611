#pragma once
#include "qmlexport.h"

#include <string>
#include <vector>

// A script of host actions for the headless host: what a person would do in
// the host, one action per line, played in order.
//
//   # a comment; blank lines are skipped
//   playback on|off            play-back mode of the application
//   regression on|off          regression-test mode of the application
//   pref bool ID 0|1|on|off    environment preference (uiEnvironment_c)
//   pref int ID N
//   pref string ID TEXT        TEXT is the rest of the line (may be empty)
//   answer N                   queue the answer to the next message box
//   open PATH                  open a document (Windows path, rest of line)
//   activate PATH              make an open document the active one
//   close [PATH]               close a document; the active one without PATH
//   start                      load the add-in and call InitUserDLL3
//   invoke METHOD              call an automation method of the add-in
//   state METHOD N             call a state method; its int answer must be N
//   page ID ANSWER             queue what the person does on the next page of
//                              template ID: ok, cancel, escape, close (its
//                              close box), stay, choose N (item N, then OK) or
//                              action N; without one a page is done at once
//   page ID pick NAME...       queues picks for the next page of template ID:
//                              the page picks what each NAME stands for on it
//                              and stays up
//   expect-log TEXT            the event log must hold a line equal to TEXT
//   expect-no-log TEXT         the event log must hold no such line
//   expect-last-log TEXT       the newest line of the event log must equal TEXT
//   start-route NAME STUB BEND TEMPLATE
//                              drop component NAME of the top assembly to start
//                              a route (stub length and bend radius in metres;
//                              TEMPLATE the route assembly template's path)
//   add-cpoints NAME           drop component NAME into the route being edited
//   remove-cpoints NAME        select NAME's connection points and remove them
//                              from the route being edited
//   undo                       undo the newest step of the top assembly
//   sketch NAME                log the route sketch of route sub-assembly NAME
//   sketch NAME live           the same, digesting only what the sketch holds now
//   records NAME               log digests of what a save would write of route
//                              sub-assembly NAME and of the top assembly
//   edit-route NAME            edit route sub-assembly NAME in place, its route
//                              sketch in edit
//   add-fitting X Y Z          pick the route sketch point at (X, Y, Z) and add
//                              a fitting there
//   file-dialog PATH|cancel    what the person chooses in the next file dialog
//   drop-elbow NAME X Y Z DX DY DZ PATH
//                              drop elbow part PATH as component NAME at the
//                              route's end (X, Y, Z), turned towards (DX, DY, DZ)
//   drop NAME X Y Z PATH       drop library part PATH as component NAME at
//                              (X, Y, Z) of the route sketch being edited
//   key tab|enter|escape       a key pressed: the page that is up takes Enter
//                              and Escape, the running command the rest
//   save [PATH]                save the active document (with its route
//                              sub-assemblies), or a copy of it under PATH
//   rebuild                    rebuild the route being edited
//   files PATTERN              log the files that match (with their sizes)
//   file-digests PATTERN       the same, each with a digest of its contents
//   bend-tables NAME ROWS PATH the bend tables of route sub-assembly NAME
//                              (ROWS 0 points, 1 bends) written to PATH
//   bend-tables-page NAME FORMAT ROWS OPTIONS
//                              the same from the route output page of the
//                              top document: FORMAT 0 text, 1 HTML, 2 HTML
//                              with banner and pictures; OPTIONS letters r
//                              (relative), i (index page), p (pictures) or -
//   pcf PATH                   write the piping component file of the route
//                              being edited into the folder of PATH
//   check-roundtrip            save the plant to a scratch copy, open it again:
//                              it must give the same model (the run's own
//                              documents, log and files stay as they were)
//   quit                       end of the script: the host shuts down
//   and the lines of hostUiScript.h: toolbar, menu, save-icons, icons,
//   host-state, page-up, page-down, rename-component, configuration
//   and the lines of hostDragScript.h: drag, rotate, select, sketch NAME entities
//   and the lines of hostReuseScript.h: re-use, end-edit, drop X Y Z [empty]
//   and the lines of hostHarnessScript.h: unhook, flip, standard-cable, fixed-lengths, driving, api-splice
//
// Lines before `start` run before the add-in is loaded, so a script can open
// documents or set play-back mode first; a script without `start` loads the
// add-in before its first line (unless the host already has it). `invoke` and `state` need the add-in, so they
// may not come before `start`. Nothing may follow `quit`.
//
// The whole script is read before anything runs: an unknown or malformed line
// stops the run with "line N: reason". Text is UTF-8; control characters other
// than tabs are refused, and lines, paths and the script itself have limits.

enum class hostScriptVerb_e {
    open,
    close,
    activate,
    invoke,
    state,
    prefBool,
    prefInt,
    prefString,
    playback,
    regression,
    answer,
    start,
    expectLog,
    expectNoLog,
    quit,
    page,
    expectLastLog,
    startRoute,
    addCpoints,
    removeCpoints,
    undo,
    sketch,
    records,
    editRoute,
    key,
    ui,  // menus, toolbars and guard states (hostUiScript.h); name holds the verb
    save,
    rebuild,
    files,
    bendTables,
    bendTablesPage,
    pcf,
    drop,
    drag,     // fitting drags and their checks (hostDragScript.h); name holds the verb
    routeOp,  // selections and route operations (hostRouteOpsScript.h); name holds the verb
    dropElbow,
    fileDialog,
    addFitting,
    command,
    editSketch,
    spool,        // pipe spools (hostSpoolScript.h); name holds the verb
    dialog,       // a dialog's answer or its rows (hostDialogScript.h); name holds the verb
    reuse,        // route re-use and its drop (hostReuseScript.h); name holds the verb
    slope,        // pipe slopes and their sketch set-up (hostSlopeScript.h); name holds the verb
    ribbon,       // ribbon manipulators and the form board (hostRibbonScript.h); name holds the verb
    edit,         // the route document's editing tools started by the host (hostEditScript.h); name holds the op
    select,       // connection points and components clicked (hostSelectScript.h); text holds the verb
    routeDialog,  // routing options and route file dialogs (hostRouteDialogScript.h); name holds the verb
    harness,      // harness editing (hostHarnessScript.h); name holds the verb
    commands,     // picks of the piping and flattened-route commands (hostCommandsScript.h); id holds the verb
    checkRoundtrip,
    expectRefused  // the next step's refusal: value holds the message id
};

struct hostScriptStep_s {
    hostScriptVerb_e verb = hostScriptVerb_e::quit;
    int line = 0;
    std::string text;                       // path, method name, string value or log text (UTF-8)
    int id = 0;                             // preference id, page template id
    int value = 0;                          // int value, on/off as 1/0, expected state, answer, page item
    int kind = 0;                           // page answer kind (pageAnswer_s::kind_e)
    std::string name;                       // component or route name
    double stubLength = 0.0;                // of a route start, metres
    double bendRadius = 0.0;                // of a route start, metres
    double point[3] = {0.0, 0.0, 0.0};      // where a part is dropped, metres
    double direction[3] = {0.0, 0.0, 0.0};  // which way a dropped component runs
    double toward[3] = {0.0, 0.0, 0.0};     // where a dropped elbow's other end points
    double amount = 0.0;                    // a length the verb gives, metres
    std::string undoName;                   // the host's undo step of a verb the system records none for
    std::string verbText;                   // the line's verb as written ("route-op split")
};

class hostModelCheck_c;

class QMLAPI hostScript_c {
public:
    static constexpr size_t maxScriptBytes = 4u << 20;
    static constexpr size_t maxLineBytes = 4096;
    static constexpr int maxLines = 100000;
    static constexpr size_t maxPathChars = 260;
    static constexpr size_t maxMethodChars = 128;

    // Reads a whole script. Answers 1 when every line is good; otherwise 0,
    // *error is "line N: reason" and no step is kept.
    int read(const std::string& text, std::string* error);
    const std::vector<hostScriptStep_s>& steps() const { return m_steps; }
    bool hasStart() const { return m_hasStart; }

    // Plays the steps on the started host, running the host's main loop after
    // each. Answers 1 when every step passed; otherwise 0 with *error
    // "line N: reason" for the first failed step, which ends the run.
    int play(std::string* error);
    // While playing, also check that every step which changes the model
    // leaves one undo step (hostUndoCheck_c): a step that does not fails.
    void setCheckUndo(bool on) { m_checkUndo = on; }
    // Check mode: while playing, check after every step that changes the
    // model what must always hold (hostModelCheck_c, the undo check among
    // it); the first breach ends the run with "line N: invariant: ...".
    // At the end the plant is saved and opened again in a copy of the host.
    void setCheck(bool on) { m_check = on; }
    // Check mode with a check the caller keeps across scripts played one
    // after another (what one wrote is still known to the next); null: the
    // play makes its own.
    void setModelCheck(hostModelCheck_c* check) { m_sharedCheck = check; }
    // The form of every failure of a script: "line N: reason".
    static std::string lineError(int line, const std::string& why);

private:
    int runStep(const hostScriptStep_s& s, std::string* why);

    std::vector<hostScriptStep_s> m_steps;
    bool m_hasStart = false;
    bool m_checkUndo = false;
    bool m_check = false;
    hostModelCheck_c* m_sharedCheck = nullptr;
};
