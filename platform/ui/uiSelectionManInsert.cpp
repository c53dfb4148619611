// Insertion of a model as a new component of the edited model.
#include "afx/CString.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/moModel.h"
#include "model/moReference.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"

// Sets *out to null first, so it stays null on failure: 1 means no model or no edited model, 2 an
// unreadable file. The new reference gets the model just loaded, not the one passed in.
int uiSelectionMan_c::insertComponent(moModel_c* model, void*, int, const CString& text, int, moReference_c** out, int,
                                      int, int, int, int, int) {
    if (out) *out = nullptr;
    moModel_c* target = m_doc ? m_doc->getEditTargetModel() : nullptr;
    if (!model || !target) return 1;
    docData_s data;
    std::string why;
    if (!loadDocumentFile(model->pathName().str(), &data, &why)) {
        hostLogLine("component insertion failed: " + why);
        return 2;
    }
    CString name = text;
    if (name.IsEmpty()) {
        CString file = model->pathName();
        int slash = file.ReverseFind(L'\\');
        int dot = file.ReverseFind(L'.');
        // A dot counts only after the last backslash: "C:\lib\tee.prt" gives "tee" and
        // "C:\a.b\pipe" gives "pipe".
        CString title = file.Mid(slash + 1, (dot > slash ? dot : file.GetLength()) - slash - 1);
        // Counts up to the first free name, so with tee-1 and tee-2 present the result is tee-3.
        for (int n = 1; name.IsEmpty(); ++n) {
            CString candidate = title + L"-" + CString(std::to_wstring(n));
            if (!target->findComponentByName(candidate)) name = candidate;
        }
    }
    auto* ref = new moReference_c(name, model->pathName());
    ref->setModel(data.model);
    target->addComponent(ref);
    hostLogLine("component inserted " + toUtf8(name.str()));
    if (out) *out = ref;
    return 0;
}
