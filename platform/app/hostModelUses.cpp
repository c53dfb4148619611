#include "app/hostModelUses.h"
#include "log/hostLog.h"
#include "log/utf8.h"
#include "model/moComponent.h"
#include "model/moModel.h"

#include <map>
#include <string>

namespace {
// Never destroyed: a model that outlives everything else still gives its
// uses back at exit.
std::map<std::wstring, int>& uses() {
    static auto* counts = new std::map<std::wstring, int>;
    return *counts;
}

int g_faults = 0;

std::wstring key(const CString& path) {
    return lowerW(path.str());
}

void addModelUse(const CString& path, int delta) {
    if (path.IsEmpty()) return;
    const auto it = uses().try_emplace(key(path), 0).first;
    it->second += delta;
    // A use given back that was never taken: the count stays wrong (below
    // nothing, for a reader to see) and the fault is counted.
    if (it->second < 0) ++g_faults;
    if (it->second == 0) uses().erase(it);
}

// Every component of the process counts its file through the application's
// count from the moment the library is loaded.
[[maybe_unused]] const bool g_hookSet = (moComponent_c::setFileUseHook(&addModelUse), true);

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

int am_ModelUseFaults() {
    return g_faults;
}

int am_IsReferenceCopy(const moComponent_c* ref) {
    const moModel_c* model = ref ? ref->getModel(0) : nullptr;
    return model && model->getOwnerComponent() && model->getOwnerComponent() != ref ? 1 : 0;
}

int am_UpdateReference(moModel_c* model, moComponent_c* ref, int, int) {
    if (!ref || !inTree(model, ref, 0)) return 0;
    hostLogLine("reference updated " + toUtf8(ref->name().str()) + " " + toUtf8(ref->file().str()));
    return 1;
}
