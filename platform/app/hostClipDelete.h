#pragma once
#include "qmlexport.h"

class moComponent_c;
class uiAssemblyDoc_c;

// The host's deletion of a clip component (one whose owning component is
// set, see moComponent_c::getOwningComponent).
class QMLAPI hostClipDelete_c {
public:
    // Deletes the clip from its assembly as one undo step of the top
    // document: the active route document first detaches the route
    // entities selected with the clip (its removeRoutingClip hook, given a
    // deletion context whose undo step takes the route sketch's undo); the
    // route sketch of the assembly holding the clip forgets the clip's
    // references; the clip leaves its assembly and its folders, kept by the
    // undo step. Logged as "component deleted <name>". 0 and nothing
    // changed without a top document, for a component in no assembly or
    // one that is no clip.
    static int deleteClip(uiAssemblyDoc_c* top, moComponent_c* clip);
};
