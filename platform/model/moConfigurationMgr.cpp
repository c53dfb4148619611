/*
 * Keeps a model's list of configurations and, for each one, records about components, mates,
 * features, properties and parameters. A configuration is reached by name through
 * getConfigFromList or by an index checked against the count, and a call that finds none usually
 * answers 0. Component records are keyed by lower-cased name, so each reader must fold the name as
 * the writer did. m_active is a position in the list, so whatever reorders or shortens the list
 * has to adjust it as well. Changes of suppression and visibility are logged under the name as
 * last given, kept in m_componentNames.
 */
#include "model/moConfigurationMgr.h"
#include "afx/CString.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

namespace {
bool sameName(const CString& a, const CString& b) {
    return lowerW(a.str()) == lowerW(b.str());
}

// A missing record counts as 0, the same as a stored 0. Using find leaves the map unchanged, where
// operator[] would add an entry.
int stateOf(const std::map<std::wstring, int>& states, const std::wstring& key) {
    auto it = states.find(key);
    return it != states.end() ? it->second : 0;
}
}  // namespace

// Falls back to the lower-cased key when no spelling was recorded, which is why the suppression
// and visibility setters store the name before they log.
void moConfigurationMgr_c::logComponentState(const std::wstring& key, const char* word, const CString& config) const {
    auto named = m_componentNames.find(key);
    const std::wstring& name = named != m_componentNames.end() ? named->second.str() : key;
    hostLogLine(std::string("component ") + word + " " + toUtf8(name) + " in " + toUtf8(config.str()));
}

// Logs only real differences between two record maps. With "a" at 1 before and 0 after, the first
// loop logs offWord; with "a" missing after, the second loop does. A 0 that appears or vanishes
// logs nothing.
void moConfigurationMgr_c::logStateChanges(const std::map<std::wstring, int>& before,
                                           const std::map<std::wstring, int>& after, const char* onWord,
                                           const char* offWord, const CString& config) const {
    for (const auto& [key, state] : after)
        if ((stateOf(before, key) != 0) != (state != 0)) logComponentState(key, state ? onWord : offWord, config);
    for (const auto& [key, state] : before)
        if (state && !after.count(key)) logComponentState(key, offWord, config);
}

// Refuses an empty name and one that differs from an existing name only in case, since lookups
// could never reach the second. The new configuration goes last, so existing indexes stay valid,
// and it is not made active.
int moConfigurationMgr_c::addConfiguration(const CString& name) {
    if (name.str().empty() || getConfigFromList(name) >= 0) return 0;
    configuration_s c;
    c.name = name;
    m_configs.push_back(std::move(c));
    return 1;
}

// Appends to the caller's list without clearing it. A null list answers 0 even when there are
// configurations, so this cannot serve to count them.
int moConfigurationMgr_c::getConfigurationsList(int, int, std::vector<CString>* out) const {
    if (!out) return 0;
    for (const auto& c : m_configs) out->push_back(c.name);
    return count();
}

int moConfigurationMgr_c::getConfigFromList(const CString& name) const {
    for (size_t i = 0; i < m_configs.size(); ++i)
        if (sameName(m_configs[i].name, name)) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the list itself and holds only until configurations are next added,
// removed, pruned or restored.
const moConfigurationMgr_c::configuration_s* moConfigurationMgr_c::getConfiguration(int i) const {
    return i >= 0 && i < count() ? &m_configs[static_cast<size_t>(i)] : nullptr;
}

CString moConfigurationMgr_c::getActiveName() const {
    return m_configs.empty() ? CString() : m_configs[m_active].name;
}

// An unknown name leaves the active configuration as it was.
int moConfigurationMgr_c::setCurConfig(const CString& name) {
    int i = getConfigFromList(name);
    if (i < 0) return 0;
    // Shown, a configuration's model is loaded, and stays so when another
    // is shown.
    if (m_active >= 0 && m_active < count()) m_configs[static_cast<size_t>(m_active)].modelOpened = 1;
    m_active = i;
    m_configs[static_cast<size_t>(i)].modelOpened = 1;
    return 1;
}

// Each configuration has two records, 0 and 1, of four numbers; a call replaces the whole record.
int moConfigurationMgr_c::setOptionRecord(const CString& name, int record, const int (&fields)[4]) {
    const int i = getConfigFromList(name);
    if (i < 0 || record < 0 || record > 1) return 0;
    std::copy(std::begin(fields), std::end(fields), m_configs[static_cast<size_t>(i)].options[record]);
    return 1;
}

int moConfigurationMgr_c::setSuppressedState(const CString& name, int state) {
    const int i = getConfigFromList(name);
    if (i < 0) return 0;
    m_configs[static_cast<size_t>(i)].suppressedState = state ? 1 : 0;
    return 1;
}

// The value is stored under the lower-cased name, with the spelling beside it under the same key,
// so setting "Weight" and then "WEIGHT" leaves one property with the later value and spelling.
int moConfigurationMgr_c::setConfigProperty(const CString& config, const CString& name, const CString& value) {
    int i = getConfigFromList(config);
    if (i < 0 || name.str().empty()) return 0;
    configuration_s& c = m_configs[static_cast<size_t>(i)];
    c.properties[lowerW(name.str())] = value.str();
    c.propertyNames[lowerW(name.str())] = name.str();
    return 1;
}

// An empty configuration name means the active one. Passing a null value just asks whether the
// property exists.
int moConfigurationMgr_c::getConfigProperty(const CString& config, const CString& name, CString* value) const {
    int i = config.str().empty() ? getActiveIndex() : getConfigFromList(config);
    if (i < 0) return 0;
    const auto& props = m_configs[static_cast<size_t>(i)].properties;
    auto it = props.find(lowerW(name.str()));
    if (it == props.end()) return 0;
    if (value) *value = CString(it->second);
    return 1;
}

// A flag of 0 is stored, not erased; the reader answers 0 either way, but forgetComponent still
// counts the record.
int moConfigurationMgr_c::setExcludeFromBOM(int index, const CString& component, int flag) {
    if (index < 0 || index >= count() || component.str().empty()) return 0;
    m_configs[static_cast<size_t>(index)].excludedFromBOM[lowerW(component.str())] = flag ? 1 : 0;
    return 1;
}

int moConfigurationMgr_c::isExcludedFromBOM(int index, const CString& component) const {
    if (index < 0 || index >= count()) return 0;
    const auto& excluded = m_configs[static_cast<size_t>(index)].excludedFromBOM;
    auto it = excluded.find(lowerW(component.str()));
    return it != excluded.end() ? it->second : 0;
}

// Replaces the whole flag word, including the kFlagBulkDeletion bit that isBulkDeletionHeld reads,
// so a caller that wants to keep that bit must pass it again.
int moConfigurationMgr_c::setConfigFlags(const CString& name, int flags) {
    int i = getConfigFromList(name);
    if (i < 0) return 0;
    m_configs[static_cast<size_t>(i)].flags = flags;
    return 1;
}

int moConfigurationMgr_c::setAlternateName(const CString& name, const CString& alternate) {
    int i = getConfigFromList(name);
    if (i < 0) return 0;
    m_configs[static_cast<size_t>(i)].alternateName = alternate;
    return 1;
}

// Keeps m_active on the same configuration: with 2 active, removing 0 makes it 1, and removing 3
// leaves it at 2. Removing 2 itself makes the first one active.
int moConfigurationMgr_c::removeConfig(const CString& name) {
    int i = getConfigFromList(name);
    if (i < 0) return 0;
    m_configs.erase(m_configs.begin() + i);
    // The others keep whether their model is loaded: only the first, shown
    // in place of a removed active one, is loaded by the removal.
    if (i == m_active) {
        m_active = 0;
        if (!m_configs.empty()) m_configs.front().modelOpened = 1;
    } else if (i < m_active) {
        --m_active;
    }
    return 1;
}

// Answers how many were removed: 3 when one of four is kept, 0 when it was already alone, and −1
// for an unknown name, which leaves the list untouched.
int moConfigurationMgr_c::prune(const CString& keep) {
    int i = getConfigFromList(keep);
    if (i < 0) return -1;
    int removed = count() - 1;
    // Copied before the clear, which destroys the element it comes from.
    configuration_s kept = m_configs[static_cast<size_t>(i)];
    m_configs.clear();
    m_configs.push_back(std::move(kept));
    m_active = 0;
    return removed;
}

// The description is written to alternateName, the field setAlternateName also sets, so the later
// of the two calls wins.
int moConfigurationMgr_c::setConfigTexts(const CString& name, const CString& comment, const CString& description) {
    int i = getConfigFromList(name);
    if (i < 0) return 0;
    m_configs[static_cast<size_t>(i)].comment = comment;
    m_configs[static_cast<size_t>(i)].alternateName = description;
    return 1;
}

// The argument and the record run opposite ways: state 0 means suppressed and is stored as 1, any
// other state is stored as 0. A first call with a nonzero state logs nothing, because the new
// record already starts at 0.
int moConfigurationMgr_c::setSuppressionState(int index, const CString& component, int state) {
    if (index < 0 || index >= count() || component.str().empty()) return 0;
    configuration_s& c = m_configs[static_cast<size_t>(index)];
    const std::wstring key = lowerW(component.str());
    m_componentNames[key] = component;
    int& suppressed = c.suppressed[key];
    if (suppressed != (state == 0 ? 1 : 0)) logComponentState(key, state == 0 ? "suppressed" : "resolved", c.name);
    suppressed = state == 0 ? 1 : 0;
    return 1;
}

// Releasing a mate erases its record instead of storing 0, because isMateSuppressed tests only
// whether the key is there.
int moConfigurationMgr_c::setMateSuppressed(int index, const CString& mate, int suppressed) {
    if (index < 0 || index >= count() || mate.str().empty()) return 0;
    auto& mates = m_configs[static_cast<size_t>(index)].suppressedMates;
    if (suppressed) mates[lowerW(mate.str())] = 1;
    else mates.erase(lowerW(mate.str()));
    return 1;
}

int moConfigurationMgr_c::isMateSuppressed(int index, const CString& mate) const {
    if (index < 0 || index >= count() || mate.str().empty()) return 0;
    return m_configs[static_cast<size_t>(index)].suppressedMates.count(lowerW(mate.str())) ? 1 : 0;
}

int moConfigurationMgr_c::isSuppressed(int index, const CString& component) const {
    if (index < 0 || index >= count()) return 0;
    const auto& suppressed = m_configs[static_cast<size_t>(index)].suppressed;
    auto it = suppressed.find(lowerW(component.str()));
    return it != suppressed.end() ? it->second : 0;
}

int moConfigurationMgr_c::setComponentRefName(int index, const CString& component, const CString& refName) {
    if (index < 0 || index >= count() || component.str().empty()) return 0;
    m_configs[static_cast<size_t>(index)].componentRefNames[lowerW(component.str())] = refName;
    return 1;
}

CString moConfigurationMgr_c::getComponentRefName(int index, const CString& component) const {
    if (index < 0 || index >= count()) return CString();
    const auto& names = m_configs[static_cast<size_t>(index)].componentRefNames;
    auto it = names.find(lowerW(component.str()));
    return it != names.end() ? it->second : CString();
}

int moConfigurationMgr_c::setModelOpened(int index, int opened) {
    if (index < 0 || index >= count()) return 0;
    m_configs[static_cast<size_t>(index)].modelOpened = opened ? 1 : 0;
    return 1;
}

// Only the active configuration's flag counts; with no active one the answer is 0.
int moConfigurationMgr_c::isBulkDeletionHeld() const {
    const configuration_s* active = getConfiguration(getActiveIndex());
    return active && (active->flags & kFlagBulkDeletion) ? 1 : 0;
}

// Answers the number of records erased over the whole list, not the number of configurations:
// suppression records in two of them and a placement in one give 3. Records holding 0 count too.
int moConfigurationMgr_c::forgetComponent(const CString& component) {
    if (component.IsEmpty()) return 0;
    const std::wstring key = lowerW(component.str());
    int gone = 0;
    for (configuration_s& c : m_configs)
        gone += static_cast<int>(c.excludedFromBOM.erase(key) + c.suppressed.erase(key) +
                                 c.componentRefNames.erase(key) + c.hidden.erase(key) + c.placements.erase(key));
    return gone;
}

int moConfigurationMgr_c::setBuildState(int index, int state) {
    if (index < 0 || index >= count()) return 0;
    m_configs[static_cast<size_t>(index)].buildState = state;
    hostLog_c::get().addW(L"configuration " + m_configs[static_cast<size_t>(index)].name.str() + L" build state " +
                          std::to_wstring(state));
    return 1;
}

// Sets one mark for the manager as a whole; the build state of each configuration stays as it is.
void moConfigurationMgr_c::setNeedsRebuildAll(moModel_c*, int, int, int) {
    m_needsRebuildAll = 1;
    hostLogLine("configurations need rebuild");
}

void moConfigurationMgr_c::setRebuildBracket(int open) {
    m_bracket = open ? 1 : 0;
    hostLogLine(open ? "configuration bracket open" : "configuration bracket closed");
}

// The name is stored without being looked up, so it need not be in the list.
void moConfigurationMgr_c::setMRRConfiguration(const CString& name) {
    m_mrr = name;
    hostLogLine("MRR configuration " + toUtf8(name.str()));
}

void moConfigurationMgr_c::activeConfigurationUpdated(int) {
    if (m_configs.empty()) return;
    ++m_activeUpdates;
    hostLogLine("active configuration updated " + toUtf8(getActiveName().str()));
}

// Cleans the records of the active configuration only; the others keep theirs until they are
// active and updated. Without a model the cleaning is skipped but the update is still counted and
// logged.
int moConfigurationMgr_c::updateActiveConfiguration(const moModel_c* model, int rebuild, int, int) {
    if (m_configs.empty()) return 0;
    configuration_s& c = m_configs[static_cast<size_t>(m_active)];
    if (model) {
        // Records of components the model no longer holds go: a later
        // component of the same name starts clean.
        std::set<std::wstring> held;
        // Folded the same way as the record keys; otherwise a held component written with capitals
        // would lose its records.
        for (const moComponent_c* comp : model->getComponents()) held.insert(lowerW(comp->name().str()));
        auto prune = [&](auto& records) {
            for (auto it = records.begin(); it != records.end();)
                it = held.count(it->first) ? std::next(it) : records.erase(it);
        };
        prune(c.excludedFromBOM);
        prune(c.suppressed);
        prune(c.componentRefNames);
        prune(c.hidden);
        prune(c.placements);
    }
    // Its build state is left alone: a configuration marked to be built
    // (a part inserted) stays so until it is built.
    activeConfigurationUpdated(rebuild);
    return 1;
}

// Marks the feature in each configuration but the active one. With fewer than two there is no
// other, so nothing is marked or logged; repeating the call changes no record.
void moConfigurationMgr_c::addOrUpdateFeaturesInOtherConfigs(const CString& feature) {
    if (feature.IsEmpty() || m_configs.size() < 2) return;
    for (int i = 0; i < count(); ++i)
        if (i != m_active) m_configs[static_cast<size_t>(i)].features[lowerW(feature.str())] = 1;
    hostLogLine("feature " + toUtf8(feature.str()) + " in other configurations");
}

int moConfigurationMgr_c::hasFeatureInConfig(int index, const CString& feature) const {
    if (index < 0 || index >= count() || feature.IsEmpty()) return 0;
    return m_configs[static_cast<size_t>(index)].features.count(lowerW(feature.str())) ? 1 : 0;
}

void moConfigurationMgr_c::finishedBulkDelete(bool) {
    ++m_bulkDeletes;
    hostLogLine("bulk delete finished");
}

int moConfigurationMgr_c::setConfigParameter(const CString& config, const CString& name, const CString& value) {
    const int i = getConfigFromList(config);
    if (i < 0 || name.IsEmpty()) return 0;
    m_configs[i].parameters[name.str()] = value.str();
    return 1;
}

// Parameter keys keep the case they were set with, so the lookup compares them one by one instead
// of using find.
int moConfigurationMgr_c::getConfigParameter(int index, const CString& name, CString* value) const {
    const configuration_s* c = getConfiguration(index);
    if (!c || name.IsEmpty()) return 0;
    for (const auto& [n, v] : c->parameters)
        if (equalNoCase(name.str(), n)) {
            if (value) *value = CString(v);
            return 1;
        }
    return 0;
}
// The parent is kept as a name and not checked, so it may be set before that configuration exists.
int moConfigurationMgr_c::setParentConfiguration(const CString& name, const CString& parent) {
    const int i = getConfigFromList(name);
    if (i < 0) return 0;
    m_configs[static_cast<size_t>(i)].parent = parent;
    return 1;
}

int moConfigurationMgr_c::setComponentVisibility(int index, const CString& component, int visible) {
    if (index < 0 || index >= count() || component.str().empty()) return 0;
    configuration_s& c = m_configs[static_cast<size_t>(index)];
    const std::wstring key = lowerW(component.str());
    m_componentNames[key] = component;
    // Stored as hidden, the reverse of the argument. A new record starts at 0, so showing a
    // component that was never hidden logs nothing.
    int& hidden = c.hidden[key];
    if (hidden != (visible ? 0 : 1)) logComponentState(key, visible ? "shown" : "hidden", c.name);
    hidden = visible ? 0 : 1;
    return 1;
}

int moConfigurationMgr_c::setComponentPlacement(int index, const CString& component, const mgXform_c& placement) {
    if (index < 0 || index >= count() || component.str().empty()) return 0;
    const std::wstring key = lowerW(component.str());
    m_componentNames[key] = component;
    m_configs[static_cast<size_t>(index)].placements[key] = placement;
    return 1;
}

// Leaves out untouched when there is no placement, so the caller must look at the answer before
// using it.
int moConfigurationMgr_c::getComponentPlacement(int index, const CString& component, mgXform_c* out) const {
    if (index < 0 || index >= count()) return 0;
    const auto& placements = m_configs[static_cast<size_t>(index)].placements;
    auto it = placements.find(lowerW(component.str()));
    if (it == placements.end()) return 0;
    if (out) *out = it->second;
    return 1;
}

int moConfigurationMgr_c::isComponentHidden(int index, const CString& component) const {
    if (index < 0 || index >= count()) return 0;
    const auto& hidden = m_configs[static_cast<size_t>(index)].hidden;
    auto it = hidden.find(lowerW(component.str()));
    return it != hidden.end() ? it->second : 0;
}

// Gives one pair of suppression and visibility records per configuration, in list order and
// without names, to be handed back to setComponentStates.
moConfigurationMgr_c::componentStates_t moConfigurationMgr_c::getComponentStates() const {
    componentStates_t out;
    for (const configuration_s& c : m_configs) out.emplace_back(c.suppressed, c.hidden);
    return out;
}

// Pairs are matched by position, so the list must not have lost a configuration since they were
// taken, or states land on the wrong ones. Surplus entries on either side are ignored.
void moConfigurationMgr_c::setComponentStates(const componentStates_t& states) {
    for (size_t i = 0; i < states.size() && i < m_configs.size(); ++i) {
        // Logged before the maps are replaced, since the comparison needs the old records.
        logStateChanges(m_configs[i].suppressed, states[i].first, "suppressed", "resolved", m_configs[i].name);
        logStateChanges(m_configs[i].hidden, states[i].second, "hidden", "shown", m_configs[i].name);
        m_configs[i].suppressed = states[i].first;
        m_configs[i].hidden = states[i].second;
    }
}

// Replaces the list, the active index and the MRR name together, because the index means something
// only with its own list. Component spellings and the update counters are not part of the state
// and stay.
void moConfigurationMgr_c::setState(const state_s& state) {
    m_configs = state.configs;
    m_active = state.active;
    m_mrr = state.mrr;
    hostLogLine("configurations restored " + std::to_string(m_configs.size()));
}
