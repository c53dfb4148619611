#pragma once
#include "app/hostScript.h"

#include <string>

class moFabricatedRoute_c;
class sgSketch;
class uiAssemblyDoc_c;
class uiUndoObject_c;

// Script verbs whose model change the routing library makes without an undo
// step of its own. Around such a verb the host keeps the route sketch as it
// was (with the route's fitting records, properties, junctions and ribbon
// frames) and the route's fixed-length records, standard cable and ribbon
// cable; when the verb succeeds and pushed no step itself, that becomes
// one step named after the verb, so undo and redo reach it as any other.
// Several steps one verb left are joined into one.
class QMLAPI hostVerbUndo_c {
public:
    explicit hostVerbUndo_c(const hostScriptStep_s& s);
    ~hostVerbUndo_c();
    hostVerbUndo_c(const hostVerbUndo_c&) = delete;
    hostVerbUndo_c& operator=(const hostVerbUndo_c&) = delete;
    // After the verb (and the messages it posted): pushes the step when the
    // verb succeeded and left none of its own.
    void finish(int ok);

    // Said by a verb whose change the routing library refused (nothing
    // changed): the verb leaves no step.
    static void nothingDone();
    // Such a step made by a verb itself, over the route sketch of the top
    // document's edit target, for a verb that pushes it only when the
    // routing library took the change.
    static uiUndoObject_c* routeStateStep(const std::string& name, uiAssemblyDoc_c* top, sgSketch* routeSketch);
    // The step of a flattening of the route, taken before it: the route's
    // flattened routes and the top's configurations as they are. Null when
    // the route is not in the top document. Kept (pushed as "Flatten
    // Route") once the flattening made its flattened route; freed, and
    // nothing pushed, when the top changed meanwhile.
    static uiUndoObject_c* flattenStep(moFabricatedRoute_c* route);
    static void keepFlattenStep(uiUndoObject_c* step);

    // The step's name for a script line's verb ("route-op penetrate",
    // "standard-cable"), empty for a verb the host needs no step for.
    static std::string stepNameOf(const std::string& line);
    // A script line's verb: its first word, with the operation of a
    // "route-op" or "route-hook" line ("route-op split").
    static std::string verbOf(const std::string& line);
    // The verb's own steps leave part of its change behind: the host's step
    // takes their place.
    static bool replacesItsSteps(const std::string& stepName);
    // What a save of the top document would write: its model with its
    // streams, the route sub-assemblies below it and their made parts.
    static std::string savedState(uiAssemblyDoc_c* top);

private:
    uiUndoObject_c* m_step = nullptr;
    uiAssemblyDoc_c* m_top = nullptr;
    int m_depth = 0;
    bool m_replaces = false;
    std::string m_before;  // what a save would write before the verb
    std::string m_verb;
};

// The check of a played script that every step changing what a save of the
// top document would write (its model and its route sub-assemblies) leaves
// exactly one undo step, and that a step leaving one changed something. A
// command that goes on past its line is judged when no command runs any
// more, over the lines it took. Steps that open, close, save, rebuild, undo
// or redo are no model edits of their own and are not judged.
class QMLAPI hostUndoCheck_c {
public:
    void before(const hostScriptStep_s& s);
    // Answers 0 with *why when the step (or the command it ended) broke the
    // rule.
    int after(const hostScriptStep_s& s, std::string* why);
    // After `after`: the step (or the command it ended) changed what a save
    // writes and left exactly one undo step; what a save wrote before and
    // after it.
    bool changedWithOneStep() const { return m_oneStepChange; }
    const std::string& stateBefore() const { return m_previous; }
    const std::string& stateAfter() const { return m_state; }
    // Raised each time the state after is taken anew (a settled step):
    // what the check keeps beside it is taken at the same moments.
    int statesTaken() const { return m_statesTaken; }

private:
    bool m_oneStepChange = false;
    bool m_settled = false;  // m_state is what the document held with no command running
    std::string m_state;
    std::string m_previous;
    const void* m_top = nullptr;
    size_t m_logAt = 0;
    int m_statesTaken = 0;
    int m_pushed = 0;  // steps pushed (less those discarded) since the settled state
    int m_firstLine = 0;
    std::string m_firstVerb;
};
