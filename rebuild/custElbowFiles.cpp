/*
 * Turns typed elbow file names into part paths, reads part files into models outside any open
 * document, and rewords the properties of a cut elbow. A normalised library name may still be
 * relative until absoluteLibraryPath puts the library folder before it. describeCut reads the
 * library elbow through loadPartModel and writes the adjusted texts to the copy in memory only, so
 * the caller must save the copy afterwards.
 */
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
#include "routing/moElbowFittingSpecification.h"
#include "win/files.h"

#include <cmath>
#include <cstdio>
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

// This differs from normaliseLibraryName only for a name with another extension: ell.txt becomes
// ell.qmlprt there, but ell.txt.qmlprt here.
CString normaliseLocalName(const CString& typed) {
    if (typed.IsEmpty() || hasPartExtension(typed)) return typed;
    suFullPath_c p(typed);
    return withFolder(p.getDirectory(), p.getNameWithExt() + partExtension());
}

CString absoluteLibraryPath(const CString& name) {
    if (name.IsEmpty()) return name;
    const wchar_t first = name.GetAt(0);
    // A leading slash, or a colon in second place, marks a path that needs no folder. The length
    // test keeps a one-letter name from being read past its end.
    if (first == L'\\' || first == L'/' || (name.GetLength() > 1 && name.GetAt(1) == L':')) return name;
    return uiEnvironment_c::get()->getRouteLibPath(0) + L"\\" + name;
}

std::unique_ptr<moModel_c> loadPartModel(const CString& path) {
    docData_s d;
    std::string why;
    // A document of another type can arrive with a model; it is deleted here because nothing else
    // owns it.
    if (path.IsEmpty() || !loadDocumentFile(path.str(), &d, &why) || d.type != 1 || !d.model) {
        delete d.model;
        return nullptr;
    }
    d.model->setPathName(path);
    return std::unique_ptr<moModel_c>(d.model);
}

int configurationIdentifier(const moModel_c* model, const CString& config, CString* value) {
    // Emptied first, so that after an answer of 0 the caller does not read an old value.
    if (value) value->Empty();
    if (!model || model->getConnectionPoints().empty()) return 0;
    // The configurable parameter the first connection point supplies.
    const moConnectionPoint_c* cp = model->getConnectionPoints().front();
    if (cp->getParameterName().IsEmpty()) return 0;
    const moConfigurationMgr_c* mgr = model->configurationMgr();
    CString v;
    // The lookup key joins parameter and point: Size on a point named CP1 is asked for as
    // Size@CP1.
    if (!mgr->getConfigParameter(mgr->getConfigFromList(config), cp->getParameterName() + L"@" + cp->getName(), &v) ||
        v.IsEmpty())
        return 0;
    if (value) *value = v;
    return 1;
}

int exists(const CString& path) {
    return !path.IsEmpty() && GetFileAttributesW(path.GetString()) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
}

namespace {
// A property of the configuration, else of the part.
bool textOf(const moModel_c* model, const CString& config, const wchar_t* name, CString* out) {
    if (!config.IsEmpty() && model->configurationMgr()->getConfigProperty(config, name, out)) return true;
    const auto& props = model->customProperties();
    const auto it = props.find(name);
    if (it == props.end()) return false;
    *out = CString(it->second.c_str());
    return true;
}
// A text that textOf found on the part is still written to the configuration when one is named, so
// the part-wide text stays as it was.
void setText(moModel_c* model, const CString& config, const wchar_t* name, const CString& value) {
    if (!config.IsEmpty()) model->configurationMgr()->setConfigProperty(config, name, value);
    else model->setCustomProperty(name, value);
}
// Whole degrees where the angle is one, else two decimals.
std::wstring degrees(double radians) {
    const double d = radians * 180.0 / std::acos(-1.0);
    wchar_t b[32];
    // A converted angle may come out a hair off 45; the tolerance still gives 45 and not 45.00,
    // which the search for "45 DEG" in describeCut depends on. An angle of 22.5 gives 22.50.
    if (std::fabs(d - std::round(d)) < 1e-6) std::swprintf(b, 32, L"%.0f", std::round(d));
    else std::swprintf(b, 32, L"%.2f", d);
    return b;
}
}  // namespace

int describeCut(moModel_c* copy, const CString& libraryFile, double angle) {
    if (!copy || !(angle > 0.0)) return 0;
    const std::unique_ptr<moModel_c> full = loadPartModel(libraryFile);
    if (!full) return 0;
    const CString config = copy->getCurrentConfiguration();
    double fullAngle = 0.0;
    // An elbow used at its full angle is not a cut one, so the copy is left alone; the small
    // margin absorbs rounding.
    if (!moElbowFittingSpecification_c::configValues(full.get(), config, nullptr, nullptr, &fullAngle) ||
        !(fullAngle > angle + 1e-9))
        return 0;
    const std::wstring cut = degrees(angle), whole = degrees(fullAngle);
    int changed = 0;
    CString text;
    if (textOf(full.get(), config, L"IsogenDescription", &text)) {
        std::wstring d = text.str();
        const std::wstring was = whole + L" DEG";
        // ELBOW 90 DEG cut to 45 becomes ELBOW 45 DEG; a text without 90 DEG gets CUT TO 45 DEG
        // added at its end.
        if (const size_t at = d.find(was); at != std::wstring::npos) d.replace(at, was.size(), cut + L" DEG");
        else d += L" CUT TO " + cut + L" DEG";
        setText(copy, config, L"IsogenDescription", CString(d.c_str()));
        changed = 1;
    }
    if (textOf(full.get(), config, L"IsogenBom", &text)) {
        setText(copy, config, L"IsogenBom", CString((text.str() + L"-CUT" + cut).c_str()));
        changed = 1;
    }
    if (textOf(full.get(), config, L"Mass", &text)) {
        wchar_t* end = nullptr;
        const double mass = std::wcstod(text.GetString(), &end);
        // When the text does not start with a number, end stays at its beginning and the mass is
        // skipped. A mass of 2.4 at 90 degrees, cut to 30, is written as 0.8.
        if (end != text.GetString() && mass > 0.0) {
            wchar_t b[64];
            std::swprintf(b, 64, L"%.6g", mass * angle / fullAngle);
            setText(copy, config, L"Mass", CString(b));
            changed = 1;
        }
    }
    return changed;
}

}  // namespace custElbowFiles
