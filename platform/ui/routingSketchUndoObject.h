#pragma once
#include "model/moConfigurationMgr.h"
#include "ui/skUndoObject.h"

#include <memory>
#include <utility>
#include <vector>

class moModel_c;

// The undo step of a route sketch change in a bundle of discrete wires:
// the sketch being edited in the document (with the route's records) as it
// was, for the assembly that holds the route. Without a sketch in edit it
// keeps the sketch it is given (a route sketch changed from outside its
// edit). It keeps the route's discrete-wire bundles, which a change may
// cut or record, and what the configurations of the assembly and of the
// assemblies below it suppress and hide, and puts that back.
class QMLAPI routingSketchUndoObject : public skUndoObject {
    DECLARE_DYNAMIC(routingSketchUndoObject)
public:
    routingSketchUndoObject(uiModelDoc_c* doc, moModel_c* assembly, const CString& name, sgSketch* sketch = nullptr);
    ~routingSketchUndoObject() override;
    moModel_c* getAssembly() const { return m_assembly; }
    int undo() override;
    uiUndoObject_c* makeCounterpart() override;

private:
    struct bundles_s;
    moModel_c* m_assembly;
    std::unique_ptr<bundles_s> m_bundles;
    std::vector<std::pair<moModel_c*, moConfigurationMgr_c::componentStates_t>> m_states;
};
