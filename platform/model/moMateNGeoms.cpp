/*
 * Implements mates, the assembly's list of them, and the component queries that depend on them. A
 * mate owns its entity wrappers and is checked by asking whether each one resolves; nothing here
 * moves a component. The model owns the mates in its list: addMate names a mate and takes it in,
 * while deleteMate and restoreMates free what they remove. Components find their mates by walking
 * up the assemblies that hold them, and are themselves found again through a process-wide table of
 * serial numbers.
 */
#include "model/moMateNGeoms.h"
#include "afx/suObList.h"
#include "log/hostLog.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moModelRebuild.h"
#include "model/moRefWrapper.h"

#include <algorithm>
#include <unordered_map>

IMPLEMENT_DYNAMIC(moMateNGeoms_c, CObject)
IMPLEMENT_DYNAMIC(moMateCoincident, moMateNGeoms_c)

namespace {
// These words go into generated mate names as well as the log, so changing one changes the names
// of new mates.
const char* typeName(int type) {
    switch (type) {
    case moMateTypeCoincident: return "Coincident";
    case moMateTypeConcentric: return "Concentric";
    case moMateTypePerpendicular: return "Perpendicular";
    case moMateTypeParallel: return "Parallel";
    case moMateTypeTangent: return "Tangent";
    case moMateTypeDistance: return "Distance";
    case moMateTypeAngle: return "Angle";
    default: return "Mate";
    }
}

std::string entities(const moMateNGeoms_c& m) {
    std::string s;
    for (int i = 0; i < m.getNumGeoms(); ++i) s += " " + m.getGeomAt(i)->describe();
    return s;
}

std::unordered_map<std::uint64_t, moComponent_c*>& liveComponents() {
    // Left allocated so that a component destroyed during program exit can still unregister
    // itself.
    static auto* live = new std::unordered_map<std::uint64_t, moComponent_c*>;  // never destroyed
    return *live;
}
std::uint64_t g_nextSerial = 0;
}  // namespace

// ---- the mate ------------------------------------------------------------------------

moMateNGeoms_c* moMateNGeoms_c::create(int type, moRefWrapper_c* first, moRefWrapper_c* second, int alignment) {
    moMateNGeoms_c* m = type == moMateTypeCoincident ? new moMateCoincident() : new moMateNGeoms_c(type);
    m->m_alignment = alignment;
    // A null wrapper is skipped, not stored, so the second entity takes index 0 when the first is
    // null. The stored wrappers are therefore non-null, which the loops over m_geoms rely on.
    for (moRefWrapper_c* w : {first, second})
        if (w) m->m_geoms.emplace_back(w);
    return m;
}

moMateNGeoms_c::~moMateNGeoms_c() = default;

moMateNGeoms_c* moMateNGeoms_c::clone() const {
    moMateNGeoms_c* m = m_type == moMateTypeCoincident ? new moMateCoincident() : new moMateNGeoms_c(m_type);
    m->m_alignment = m_alignment;
    m->m_error = m_error;
    m->m_name = m_name;
    // Each mate frees its own wrappers, so a clone needs copies. Its owner stays null until
    // addMate or restoreMates sets it.
    for (const auto& g : m_geoms) m->m_geoms.emplace_back(g->copy());
    return m;
}

moRefWrapper_c* moMateNGeoms_c::getGeomAt(int i) const {
    return i >= 0 && i < getNumGeoms() ? m_geoms[static_cast<size_t>(i)].get() : nullptr;
}

int moMateNGeoms_c::findEntityOf(const moComponent_c* comp) const {
    // Entities are matched by component pointer, so a chain is first swapped for the component it
    // refers to. A null then answers -1 and cannot match an entity that has no component.
    if (comp && comp->IsKindOf(RUNTIME_CLASS(moChainComponent_c)))
        comp = static_cast<const moChainComponent_c*>(comp)->getReference();
    if (!comp) return -1;
    for (int i = 0; i < getNumGeoms(); ++i)
        if (m_geoms[static_cast<size_t>(i)]->getComponent() == comp) return i;
    return -1;
}

int moMateNGeoms_c::replaceEntityAt(int i, moRefWrapper_c* wrapper) {
    // Owned before the checks, so a refused wrapper is freed on return. The caller must not pass
    // one that a mate already holds.
    std::unique_ptr<moRefWrapper_c> taken(wrapper);
    if (!taken || i < 0 || i >= getNumGeoms()) return 0;
    m_geoms[static_cast<size_t>(i)] = std::move(taken);
    hostLogLine("mate entity replaced " + toUtf8(m_name.str()) + " " + std::to_string(i) + " " +
                m_geoms[static_cast<size_t>(i)]->describe());
    return 1;
}

int moMateNGeoms_c::resolve() {
    // The error is worked out afresh on each call, so a mate recovers once its entities resolve
    // again. One unresolved entity is enough to put it in error.
    m_error = 0;
    for (const auto& g : m_geoms)
        if (!g->isResolved()) m_error = 1;
    return m_error ? 0 : 1;
}

int moMateNGeoms_c::createAfterReplace() {
    resolve();
    hostLogLine("mate rebuilt " + toUtf8(m_name.str()) + (m_error ? " error" : " ok"));
    return m_error ? 0 : 1;
}

int moRebuildModel(moModel_c* model, int, int, int) {
    if (!model) return 0;
    model->markNode(1, 0, 0);
    if (moConfigurationMgr_c* mgr = model->configurationMgr()) mgr->clearNeedsRebuildAll();
    // Only this model's own list is resolved; mates held by the models of its components are not
    // visited.
    for (moMateNGeoms_c* mate : model->getMateList()) mate->resolve();
    hostLogLine("model rebuilt " + toUtf8(model->pathName().str()));
    return 1;
}

// ---- the assembly's mate list ---------------------------------------------------------

moMateNGeoms_c* moModel_c::addMate(moMateNGeoms_c* mate, int logged) {
    if (!mate) return nullptr;
    auto taken = [this](const CString& name) {
        return std::any_of(m_mateList.begin(), m_mateList.end(),
                           [&name](const moMateNGeoms_c* m) { return m->getName().CompareNoCase(name) == 0; });
    };
    // A given name is kept if it is free. Otherwise the counter of the mate's type runs on until a
    // name is unused: with the counter at 2, a distance mate tries "Distance3", then "Distance4"
    // if that is taken in any case.
    while (mate->getName().IsEmpty() || taken(mate->getName())) {
        const int n = ++m_mateNameIds[mate->getType()];
        mate->setName(CString(fromUtf8(typeName(mate->getType()) + std::to_string(n))));
    }
    mate->setOwner(this);
    m_mateList.push_back(mate);
    if (logged)
        hostLogLine("mate added " + toUtf8(mate->getName().str()) + " " + typeName(mate->getType()) + entities(*mate));
    return mate;
}

int moModel_c::deleteMate(moMateNGeoms_c* mate) {
    auto it = std::find(m_mateList.begin(), m_mateList.end(), mate);
    // A mate that is not in this list is neither read nor freed.
    if (!mate || it == m_mateList.end()) return 0;
    m_mateList.erase(it);
    hostLogLine("mate deleted " + toUtf8(mate->getName().str()));
    delete mate;
    return 1;
}

int moModel_c::deleteMatesOf(const moComponent_c* comp) {
    // Collected first, because deleteMate erases from m_mateList and would invalidate a loop
    // running over it.
    std::vector<moMateNGeoms_c*> doomed;
    for (moMateNGeoms_c* m : m_mateList)
        if (m->involves(comp)) doomed.push_back(m);
    for (moMateNGeoms_c* m : doomed) deleteMate(m);
    return static_cast<int>(doomed.size());
}

void moModel_c::restoreMates(std::vector<moMateNGeoms_c*> mates) {
    // An assembly without mates before and after has nothing to tell.
    if (m_mateList.empty() && mates.empty()) return;
    // The present mates are freed, so the list passed in must not contain any of them; clones made
    // earlier serve for this.
    for (moMateNGeoms_c* m : m_mateList) delete m;
    m_mateList = std::move(mates);
    for (moMateNGeoms_c* m : m_mateList) m->setOwner(this);
    hostLogLine("mates restored " + std::to_string(m_mateList.size()));
}

// ---- a component's mates and its serial number ----------------------------------------------

int moComponent_c::getMates(void* list, int) const {
    const moComponent_c* self = this;
    if (IsKindOf(RUNTIME_CLASS(moChainComponent_c)))
        self = static_cast<const moChainComponent_c*>(this)->getReference();
    // The count starts from m_mates, which has no mate objects to add, so the answer can exceed
    // the number of entries put in the list.
    int count = m_mates;
    // A mate lies in the assembly that holds the component or in one above.
    const moModel_c* model = self ? self->parent() : nullptr;
    // Climbs one assembly per pass: for a component in a subassembly, first the subassembly's
    // mates, then those of the assembly above. The limit of 64 ends the walk should the ownership
    // ever form a loop.
    for (int guard = 0; model && guard < 64; ++guard) {
        for (moMateNGeoms_c* m : model->getMateList()) {
            if (!m->involves(self)) continue;
            ++count;
            // The untyped list must be a suObList. It receives the mates themselves, which stay
            // owned by their models.
            if (list) static_cast<suObList*>(list)->AddTail(m);
        }
        const moComponent_c* owner = model->getOwnerComponent();
        model = owner ? owner->parent() : nullptr;
    }
    return count;
}

int moComponent_c::hasActiveMates(const CString& configuration, void*) const {
    // A non-zero m_mates settles the answer before activity or configuration is looked at.
    if (m_mates > 0) return 1;
    suObList mates;
    getMates(&mates, 0);
    for (POSITION pos = mates.GetHeadPosition(); pos;) {
        const auto* m = static_cast<const moMateNGeoms_c*>(mates.GetNext(pos));
        if (!m->isActive()) continue;
        // Suppression is looked up in the assembly that owns the mate, which may lie above the
        // component's own, so the configuration name is resolved there. With no configuration
        // manager, an active mate counts.
        const moConfigurationMgr_c* configs = m->getOwner() ? m->getOwner()->configurationMgr() : nullptr;
        if (configs && configs->isMateSuppressed(configs->getConfigFromList(configuration), m->getName())) continue;
        return 1;
    }
    return 0;
}

void moComponent_c::registerSerial() {
    // Numbers start at 1 and are not reused, so 0 never stands for a registered component.
    m_serial = ++g_nextSerial;
    liveComponents()[m_serial] = this;
}

void moComponent_c::unregisterSerial() {
    liveComponents().erase(m_serial);
}

moComponent_c* moComponent_c::fromSerial(std::uint64_t serial) {
    auto& live = liveComponents();
    auto it = live.find(serial);
    // Null once the component has unregistered, so a holder of the serial can tell it is gone,
    // which a kept pointer would not show.
    return it == live.end() ? nullptr : it->second;
}
