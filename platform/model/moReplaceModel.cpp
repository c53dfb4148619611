/*
 * Swaps the model of a component for one read from a part file. The steps that can fail come
 * first, on a model the component does not know yet, and each failure deletes that model. Only
 * then do the component's model and file change.
 */
#include "model/moReplaceModel.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"

#include <string>

utStatus_c moReplaceComponentModel(moComponent_c* comp, const CString& path, const CString& config) {
    if (!comp || path.IsEmpty()) return utStatus_c(utStatus_c::badInput);
    docData_s d;
    std::string why;
    if (!loadDocumentFile(path.str(), &d, &why) || d.type != 1 || !d.model) {
        delete d.model;
        // An empty reason means the file was read but held something other than a part.
        hostLogLine("component model not replaced " + toUtf8(comp->name().str()) + " " + toUtf8(path.str()) + ": " +
                    (why.empty() ? "not a part" : why));
        return utStatus_c(utStatus_c::failed);
    }
    if (!config.IsEmpty() && !d.model->configurationMgr()->setCurConfig(config)) {
        delete d.model;
        return utStatus_c(utStatus_c::failed);
    }
    d.model->setPathName(path);
    comp->setModel(d.model);
    comp->setFile(path);
    hostLogLine("component model replaced " + toUtf8(comp->name().str()) + " " + toUtf8(path.str()));
    return utStatus_c();
}
