#include "rebuild/custElbowFiles.h"
#include "app/suFullPath.h"
#include "app/uiEnvironment.h"
#include "model/documentReader.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "rebuild/custElbowIds.h"
#include "resources/stringTable.h"
#include "routeservices/routeMessageIds.h"
#include "win/files.h"

#include <string>

namespace custElbowFiles {

CString partExtension() {
    return ut_LoadString(kStrPartExtension);
}

namespace {
CString withFolder(const CString& folder, const CString& name) {
    // A bare name stays bare: no backslash that would make it look rooted.
    return folder.IsEmpty() ? name : folder + L"\\" + name;
}
bool hasPartExtension(const CString& path) {
    CString ext = suFullPath_c(path).getExtension();
    return !ext.IsEmpty() && ext.CompareNoCase(partExtension()) == 0;
}
}  // namespace

CString normaliseLibraryName(const CString& typed) {
    if (typed.IsEmpty() || hasPartExtension(typed)) return typed;
    suFullPath_c p(typed);
    return withFolder(p.getDirectory(), p.getName() + partExtension());
}

CString normaliseLocalName(const CString& typed) {
    if (typed.IsEmpty() || hasPartExtension(typed)) return typed;
    suFullPath_c p(typed);
    return withFolder(p.getDirectory(), p.getNameWithExt() + partExtension());
}

CString absoluteLibraryPath(const CString& name) {
    if (name.IsEmpty()) return name;
    const wchar_t first = name.GetAt(0);
    if (first == L'\\' || first == L'/' || (name.GetLength() > 1 && name.GetAt(1) == L':')) return name;
    return uiEnvironment_c::get()->getRouteLibPath(0) + L"\\" + name;
}

std::unique_ptr<moModel_c> loadPartModel(const CString& path) {
    docData_s d;
    std::string why;
    if (path.IsEmpty() || !loadDocumentFile(path.str(), &d, &why) || d.type != 1 || !d.model) {
        delete d.model;
        return nullptr;
    }
    d.model->setPathName(path);
    return std::unique_ptr<moModel_c>(d.model);
}

int configurationIdentifier(const moModel_c* model, const CString& config, CString* value) {
    if (value) value->Empty();
    if (!model || model->getConnectionPoints().empty()) return 0;
    // The configurable parameter the first connection point supplies.
    const moConnectionPoint_c* cp = model->getConnectionPoints().front();
    if (cp->getParameterName().IsEmpty()) return 0;
    const moConfigurationMgr_c* mgr = model->configurationMgr();
    CString v;
    if (!mgr->getConfigParameter(mgr->getConfigFromList(config), cp->getParameterName() + L"@" + cp->getName(), &v) ||
        v.IsEmpty())
        return 0;
    if (value) *value = v;
    return 1;
}

int exists(const CString& path) {
    return !path.IsEmpty() && GetFileAttributesW(path.GetString()) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
}

}  // namespace custElbowFiles
