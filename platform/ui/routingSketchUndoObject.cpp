#include "ui/routingSketchUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSketch.h"

IMPLEMENT_DYNAMIC(routingSketchUndoObject, skUndoObject)

routingSketchUndoObject::routingSketchUndoObject(uiModelDoc_c* doc, moModel_c* assembly, const CString& name)
    : skUndoObject(doc, doc && doc->getSketchInProgress() ? doc->getSketchInProgress()->getSketch() : nullptr, name, 0,
                   nullptr, 1),
      m_assembly(assembly) {}
