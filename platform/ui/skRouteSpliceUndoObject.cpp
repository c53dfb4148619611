/*
 * Adds the point and name of a splice's junction to the sketch undo step. Restoring is left to the
 * base class; the recorded junction only decides whether undo logs a line and which name it gives.
 */
#include "ui/skRouteSpliceUndoObject.h"
#include "log/hostLog.h"
#include "routing/moJunction.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSketch.h"

IMPLEMENT_DYNAMIC(skRouteSpliceUndoObject, skUndoObject)

namespace {
// A given sketch wins over the one in edit; with neither, the result is null.
sgSketch* sketchOrEdited(uiModelDoc_c* doc, sgSketch* sketch) {
    if (sketch || !doc || !doc->getSketchInProgress()) return sketch;
    return doc->getSketchInProgress()->getSketch();
}
}  // namespace

skRouteSpliceUndoObject::skRouteSpliceUndoObject(uiModelDoc_c* doc, sgSketch* sketch, const CString& name, int n,
                                                 void* list, int last)
    : skUndoObject(doc, sketchOrEdited(doc, sketch), name, n, list, last) {}

void skRouteSpliceUndoObject::setJunction(const moJunction_c* junction) {
    // -1 marks no junction, as point 0 counts as one; passing null clears an earlier record.
    m_junctionPoint = junction ? junction->pointIndex() : -1;
    m_junctionName = junction ? junction->name() : CString();
}

int skRouteSpliceUndoObject::undo() {
    const int done = skUndoObject::undo();
    if (m_junctionPoint >= 0) hostLogLine("splice junction taken back " + toUtf8(m_junctionName.str()));
    return done;
}
