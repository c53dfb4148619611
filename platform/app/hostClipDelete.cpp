#include "app/hostClipDelete.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSketch.h"
#include "ui/asmRoutingClipCompDelUndoObject.h"
#include "ui/skUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoStack.h"

int hostClipDelete_c::deleteClip(uiAssemblyDoc_c* top, moComponent_c* clip) {
    moModel_c* holder = clip ? clip->parent() : nullptr;
    if (!top || !holder || !clip->getOwningComponent(0)) return 0;
    const CString name(L"Delete " + clip->name().str());
    auto* undo = new asmRoutingClipCompDelUndoObject(name);
    asmRoutingClipDeleteContext_s context;
    context.undo = undo;
    if (uiAssemblyDoc_c* routeDoc = top->getActiveRoute()) routeDoc->removeRoutingClip(clip, &context);
    // The route sketch keeps the clip's geometry it brought in, no longer
    // naming the component; the sketch undo (the route document's, taken
    // before it detached anything, else one of ours) puts the names back.
    moFabricatedRoute_c* route = routeOfModel(holder);
    // The sketch undo is taken in any case: the redo puts the sketch back
    // as the deletion left it.
    if (sgSketch* sketch = route ? route->getRouteSketch() : nullptr) {
        if (!undo->getSketchUndoObj()) undo->setSketchUndoObj(new skUndoObject(top, sketch, name, 0, nullptr, 1));
        if (sketch->getEntitiesOfComponent(clip, nullptr) > 0) sketch->dropComponentReferences(clip);
    }
    holder->removeComponent(clip);
    for (moFtrFolder_c* f : holder->getFeatureFolders()) f->removeComponent(clip);
    hostLogLine("component deleted " + toUtf8(clip->name().str()));
    undo->keepComponent(holder, clip);
    top->getUndoStack()->push(undo);
    return 1;
}
