/*
 * Links a component to what lies around it: the file use count, the assemblies above it and the
 * clip it belongs to. File uses go through one process-wide hook, and a flag in each component
 * keeps takes and returns paired. Placement and filing are worked out on each call by following
 * parent pointers.
 */
#include "model/moComponent.h"
#include "log/hostLog.h"
#include "model/moChainComponent.h"
#include "model/moModel.h"

#include <algorithm>

namespace {
moComponent_c::fileUseHook_t g_fileUseHook = nullptr;
}  // namespace

void moComponent_c::setFileUseHook(fileUseHook_t hook) {
    g_fileUseHook = hook;
}

void moComponent_c::countFileUse(bool counted) {
    // Without a hook nothing is taken, so nothing is given back later.
    if (counted == m_fileUseCounted || (counted && !g_fileUseHook)) return;
    m_fileUseCounted = counted;
    if (g_fileUseHook) g_fileUseHook(m_file, counted ? 1 : -1);
}

void moComponent_c::setFile(const CString& f) {
    if (!m_fileUseCounted) {
        m_file = f;
        return;
    }
    // The use is given back while m_file still names the old file; after the assignment the hook
    // would hear −1 for the wrong one.
    countFileUse(false);
    m_file = f;
    countFileUse(true);
}

moModel_c* moComponent_c::getFiledOwner() const {
    // A chain is placed from its first link's holder but filed where its
    // last link is.
    if (IsKindOf(RUNTIME_CLASS(moChainComponent_c)))
        if (const moComponent_c* last = static_cast<const moChainComponent_c*>(this)->getReference())
            return last->parent();
    return m_parent;
}

mgXform_c moComponent_c::getTotalTransform() const {
    mgXform_c x = m_xform;
    // Up through the assemblies that are components themselves.
    const moModel_c* parent = m_parent;
    // Stops after 64 levels, so a loop of owners cannot hang the walk.
    int guard = 0;
    while (parent && parent->getOwnerComponent() && guard++ < 64) {
        const moComponent_c* c = parent->getOwnerComponent();
        // The parent goes on the right: coordinates multiply from the left, so the innermost
        // placement applies first.
        x = x * c->getTransform();
        parent = c->parent();
    }
    return x;
}

void moComponent_c::setTemporarilyHidden(int hidden) {
    hidden = hidden ? 1 : 0;
    if (hidden == m_tempHidden) return;
    m_tempHidden = hidden;
    hostLogLine((hidden ? "component hidden " : "component shown ") + toUtf8(m_name.str()));
}

// Keeps m_owner and the owner's m_owned list in step; the early return prevents a second entry for
// the same owner.
void moComponent_c::setOwningComponent(moComponent_c* owner) {
    if (owner == m_owner) return;
    if (m_owner) {
        std::vector<moComponent_c*>& was = m_owner->m_owned;
        was.erase(std::remove(was.begin(), was.end(), this), was.end());
    }
    m_owner = owner;
    if (m_owner) m_owner->m_owned.push_back(this);
}

moComponent_c* moComponent_c::getOwningComponent(int) const {
    if (m_owner) return m_owner;
    CString type;
    if (m_model && m_model->getCustomProperty(CString(L"ComponentType"), &type) &&
        (type.CompareNoCase(CString(L"Clip")) == 0 || type.CompareNoCase(CString(L"Clamp")) == 0))
        return const_cast<moComponent_c*>(this);
    return nullptr;
}
