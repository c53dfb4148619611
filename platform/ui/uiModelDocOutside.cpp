// Saving a copy of a document (the viewer file and the picture of a part),
// and bringing a document up to date after an outside edit.
#include "afx/CString.h"
#include "app/suFullPath.h"
#include "gfx/uiPictureService.h"
#include "log/hostLog.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "ui/CFileDialogEx.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

#include <nlohmann/json.hpp>

int uiModelDoc_c::saveAsCopy(const CString& path, int) {
    std::wstring p = path.str();
    std::wstring ext = lowerW(p.substr(p.rfind(L'.') == std::wstring::npos ? p.size() : p.rfind(L'.')));
    if (ext == L".jpg" || ext == L".jpeg") return uiPictureService_c::writeIsometricJpeg(getModel(), path);
    // The viewer file holds the part as the host's document.
    nlohmann::ordered_json j;
    j["type"] = isAssemblyDoc() ? "assembly" : isDrawingDoc() ? "drawing" : "part";
    j["title"] = toUtf8(GetTitle().str());
    if (moModel_c* m = getModel(); m && !m->getCentreLine().empty()) {
        auto& line = j["centreLine"] = nlohmann::ordered_json::array();
        for (const mgPoint_c& pt : m->getCentreLine()) line.push_back({pt.x(), pt.y(), pt.z()});
    }
    return writeFileBytes(p, j.dump(2) + "\n") ? 1 : 0;
}

void uiModelDoc_c::doPostProcessEdit(int, int, int) {
    if (moModel_c* m = getModel())
        if (moConfigurationMgr_c* mgr = m->configurationMgr()) mgr->clearNeedsRebuildAll();
    // The model changed under the document: it is no longer as saved.
    SetModifiedFlag(1);
    hostLogLine("document post-processed " + toUtf8(GetTitle().str()));
}

int uiModelDoc_c::ShowOrvendiaplexDlg(CString* name, const CString& ext) {
    std::wstring what = L"platform save dialog " + (name ? name->str() : std::wstring()) + ext.str();
    // Play-back: the proposed name is taken. A scripted empty choice cancels.
    if (!CFileDialogEx::hasChoice()) {
        hostLog_c::get().addW(what + L" answered the proposal");
        return 1;
    }
    CString chosen;
    CFileDialogEx::takeChoice(what, &chosen);
    if (chosen.IsEmpty()) return 0;
    // The platform answers a bare name.
    if (name) *name = suFullPath_c(chosen).getName();
    return 1;
}
