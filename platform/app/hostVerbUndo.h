#pragma once
#include "app/hostScript.h"

#include <string>

class sgSketch;
class uiAssemblyDoc_c;
class uiUndoObject_c;

// Script verbs whose model change the routing library makes without an undo
// step of its own. Around such a verb the host keeps the route sketch as it
// was (with the route's fitting records, properties, junctions and ribbon
// frames) and the route's fixed-length records, standard cable and ribbon
// cable; when the verb succeeds and pushed no step itself, that becomes
// one step named after the verb, so undo and redo reach it as any other.
class hostVerbUndo_c {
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

    // The step's name for a script line's verb ("route-op penetrate",
    // "standard-cable"), empty for a verb the host needs no step for.
    static std::string stepNameOf(const std::string& line);
    // The verb's own steps leave part of its change behind: the host's step
    // takes their place.
    static bool replacesItsSteps(const std::string& stepName);

private:
    uiUndoObject_c* m_step = nullptr;
    uiAssemblyDoc_c* m_top = nullptr;
    int m_depth = 0;
    bool m_replaces = false;
};
