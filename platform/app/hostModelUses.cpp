#include "app/hostModelUses.h"
#include "log/hostLog.h"
#include "log/utf8.h"
#include "model/moComponent.h"
#include "model/moModel.h"

#include <map>
#include <string>

namespace {
std::map<std::wstring, int>& uses() {
    static std::map<std::wstring, int> counts;
    return counts;
}

std::wstring key(const CString& path) {
    return lowerW(path.str());
}

bool inTree(const moModel_c* model, const moComponent_c* ref, int depth) {
    if (!model || depth > 64) return false;
    for (const moComponent_c* comp : model->getComponents())
        if (comp == ref || inTree(comp->getModel(0), ref, depth + 1)) return true;
    return false;
}
}  // namespace

int am_ModelUseCount(const CString& path) {
    const auto it = uses().find(key(path));
    return it == uses().end() ? 0 : it->second;
}

void am_AddModelUse(const CString& path, int delta) {
    if (path.IsEmpty()) return;
    int& n = uses()[key(path)];
    n = n + delta < 0 ? 0 : n + delta;
}

void am_ClearModelUses() {
    uses().clear();
}

int am_IsReferenceCopy(const moComponent_c* ref) {
    const moModel_c* model = ref ? ref->getModel(0) : nullptr;
    return model && model->getOwnerComponent() && model->getOwnerComponent() != ref ? 1 : 0;
}

int am_UpdateReference(moModel_c* model, moComponent_c* ref, int, int) {
    if (!ref || !inTree(model, ref, 0)) return 0;
    am_AddModelUse(ref->file(), 1);
    hostLogLine("reference updated " + toUtf8(ref->name().str()) + " " + toUtf8(ref->file().str()));
    return 1;
}
