/*
 * Undoes the sketch step first, then updates the restored sketch, answering the undo's own result.
 */
#include "routedoc/skAutoRouteOnDropUndoObject.h"
#include "sketch/sgSketch.h"

IMPLEMENT_DYNAMIC(skAutoRouteOnDropUndoObject, skUndoObject)

int skAutoRouteOnDropUndoObject::doUndo() {
    const int done = skUndoObject::undo();
    if (sgSketch* sk = getSketch()) sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    return done;
}
