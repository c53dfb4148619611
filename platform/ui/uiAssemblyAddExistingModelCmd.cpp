/*
 * Adds a component to an assembly model, either by reading a model's file afresh and choosing a
 * free name, or by taking a component the caller has made. Both ways set the transform before
 * addComponent and remember the component in m_placed. The constructor copies the model's path, so
 * the model itself is not used afterwards.
 */
#include "ui/uiAssemblyAddExistingModelCmd.h"
#include "app/suFullPath.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "ui/uiModelDoc.h"

IMPLEMENT_DYNAMIC(uiAssemblyAddExistingModelCmd_c, uiBaseCommand_c)

uiAssemblyAddExistingModelCmd_c::uiAssemblyAddExistingModelCmd_c(uiAssemblyDoc_c* top, moModel_c* model,
                                                                 const CString& configuration)
    : uiBaseCommand_c(top), m_top(top), m_file(model ? model->pathName() : CString()), m_configuration(configuration) {}

moComponent_c* uiAssemblyAddExistingModelCmd_c::placeAt(const mgXform_c& x, int) {
    moModel_c* target = m_top ? m_top->getEditTargetModel() : nullptr;
    if (!target || m_file.IsEmpty()) return nullptr;
    docData_s data;
    std::string why;
    if (!loadDocumentFile(m_file.str(), &data, &why)) {
        hostLogLine("component not added " + toUtf8(m_file.str()) + ": " + why);
        return nullptr;
    }
    if (!m_configuration.IsEmpty()) data.model->configurationMgr()->setCurConfig(m_configuration);
    std::wstring stem = suFullPath_c(m_file).getName().str();
    CString name;
    // Ends at the first free number, ignoring case: with "Bolt-1" and "bolt-2" present, a stem
    // "Bolt" gives "Bolt-3", and a gap left by a removed component is filled again.
    for (int n = 1; name.IsEmpty(); ++n) {
        CString candidate(stem + L"-" + std::to_wstring(n));
        bool taken = false;
        for (moComponent_c* c : target->getComponents()) taken = taken || c->name().CompareNoCase(candidate) == 0;
        if (!taken) name = candidate;
    }
    auto* comp = new moComponent_c(name, m_file);
    comp->setModel(data.model);
    comp->setTransform(x);
    target->addComponent(comp);
    hostLogLine("component added " + toUtf8(name.str()) + " " + toUtf8(m_file.str()));
    m_placed = comp;
    return comp;
}

moComponent_c* uiAssemblyAddExistingModelCmd_c::placeComponentAt(moModel_c* assembly, moComponent_c* comp,
                                                                 const mgXform_c& x) {
    // A refused call leaves m_placed as it was.
    if (!assembly || !comp) return nullptr;
    comp->setTransform(x);
    assembly->addComponent(comp);
    m_placed = comp;
    return comp;
}
