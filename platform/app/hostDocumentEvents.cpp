/*
 * Carries out component renames and configuration changes on a document's model and fires the
 * matching events through the document's COM object. The model is changed first and the event
 * fired last, so sinks that look back at the document find the new state. A document without a COM
 * object is still changed, only without an event.
 */
#include "app/hostDocumentEvents.h"
#include "app/hostDocument.h"
#include "app/hostScriptSupport.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/flattenedRoutesShown.h"
#include "routing/moFabricatedRoute.h"
#include "routing/suFileStorage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRenameComponentUndoObject.h"
#include "ui/uiUndoStack.h"

void hostDocumentEvents_c::componentAddedOrRemoved(uiModelDoc_c* doc, int added) {
    if (!doc || !doc->comObject()) return;
    // The component argument goes out as a null pointer, so sinks learn that something was added
    // or removed but not what. Any nonzero value of added is sent as 1.
    doc->comObject()->events().fire(
        14, {CComVariant(static_cast<IDispatch*>(nullptr)), CComVariant(static_cast<int32_t>(added ? 1 : 0))});
}

void hostDocumentEvents_c::featureEditPreNotify(uiModelDoc_c* doc, IDispatch* feature) {
    if (!doc || !doc->comObject() || !feature) return;
    doc->comObject()->events().fire(kFeatureEditPreNotify, {CComVariant(feature)});
}

int hostDocumentEvents_c::renameComponent(uiModelDoc_c* doc, const CString& name, const CString& newName,
                                          std::string* why) {
    moModel_c* m = doc ? doc->getModel() : nullptr;
    moComponent_c* comp = nullptr;
    if (m)
        for (moComponent_c* c : m->getComponents()) {
            // The loop runs on after the component is found, since a later one may already hold
            // the new name. Case is ignored, so a change of case alone counts as taken too.
            if (c->name().CompareNoCase(newName) == 0)
                return scriptFail(why, "a component is named " + toUtf8(newName.str()));
            if (c->name().CompareNoCase(name) == 0) comp = c;
        }
    if (!comp || newName.IsEmpty()) return scriptFail(why, "no component " + toUtf8(name.str()) + " to rename");
    hostLogLine("component renamed " + toUtf8(comp->name().str()) + " to " + toUtf8(newName.str()));
    // The old name is copied before setName, because the undo object and the storage rename both
    // need it.
    const CString was = comp->name();
    doc->getUndoStack()->push(new uiRenameComponentUndoObject_c(doc, was, newName));
    comp->setName(newName);
    // The component's data in the document's storage goes with its name.
    suFileStorage::renameNode(&doc->storages(), was.str(), newName.str());
    if (doc->comObject())
        doc->comObject()->events().fire(20, {CComVariant(static_cast<int32_t>(1)), CComVariant(newName.str().c_str())});
    return 1;
}

int hostDocumentEvents_c::setConfiguration(uiModelDoc_c* doc, const CString& name, std::string* why) {
    moModel_c* m = doc ? doc->getModel() : nullptr;
    // A missing document or model gives the same reason as an unknown configuration.
    if (!m || !m->configurationMgr()->setCurConfig(name))
        return scriptFail(why, "no configuration " + toUtf8(name.str()));
    hostLogLine("configuration activated " + toUtf8(name.str()));
    // Done before the event, so that sinks find the routes already switched.
    showFlattenedRoutesOfConfiguration(m, name);
    if (doc->comObject()) doc->comObject()->events().fire(29, {CComVariant(static_cast<IDispatch*>(nullptr))});
    return 1;
}
