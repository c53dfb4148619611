#pragma once
#include "afx/CString.h"
#include "geom/mgXform.h"
#include "qmlexport.h"

#include <map>
#include <string>
#include <vector>

class moModel_c;

// The configurations of a model: named variants, one of them active, each
// with custom properties of its own.
class QMLAPI moConfigurationMgr_c {
public:
    // The host's configuration flag of a flattened route's configuration:
    // its routes are not edited, its components get no coverings.
    static constexpr int kFlagFlattenedRoute = 0x20000;
    struct configuration_s {
        CString name;
        // Name (lower case) -> text, and the names as they were set.
        std::map<std::wstring, std::wstring> properties;
        std::map<std::wstring, std::wstring> propertyNames;
        // The host's flag word of the configuration (kFlagFlattenedRoute...).
        int flags = 0;
        CString comment;
        // Components of the model left out of the bill of materials in this
        // configuration, by lower-case name.
        std::map<std::wstring, int> excludedFromBOM;
        // The name the configuration shows in lists and bills of materials
        // when bit 0 of its flags is set.
        CString alternateName;
        // Components of the model suppressed in this configuration, by
        // lower-case name.
        std::map<std::wstring, int> suppressed;
        // Mates of the model suppressed in this configuration, by lower-case
        // mate name: they hold nothing while it is active.
        std::map<std::wstring, int> suppressedMates;
        // The reference names components of the model show in this
        // configuration, by lower-case component name.
        std::map<std::wstring, CString> componentRefNames;
        // Configurable parameters of the part's features ("Schedule@CPoint1")
        // with their values in this configuration, names as set.
        std::map<std::wstring, std::wstring> parameters;
        // The configuration a derived configuration derives from (empty for
        // one that is not derived).
        CString parent;
        // Components of the model hidden in this configuration, by
        // lower-case name.
        std::map<std::wstring, int> hidden;
        // Features (by lower-case name) that a route put into this
        // configuration while another one was active.
        std::map<std::wstring, int> features;
        // The host's two option records of the configuration, their first
        // four int fields.
        int options[2][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
        // The configuration's own suppression state (0 unsuppressed).
        int suppressedState = 0;
        // The host's build state of the configuration: 1 from its making
        // until it is reset (0) once it was built and shown.
        int buildState = 1;
        // Where components of the model sit in this configuration (the
        // reference transforms of their configuration objects), by
        // lower-case name.
        std::map<std::wstring, mgXform_c> placements;
        // The configuration's model is loaded: it was shown (made active)
        // or opened on request, and stays loaded until released.
        int modelOpened = 0;
    };

    moConfigurationMgr_c() = default;
    moConfigurationMgr_c(const moConfigurationMgr_c&) = delete;
    moConfigurationMgr_c& operator=(const moConfigurationMgr_c&) = delete;

    int count() const { return static_cast<int>(m_configs.size()); }
    // Appends a configuration; 0 when the name is empty or taken (case-insensitive).
    int addConfiguration(const CString& name);
    // Names in order (the kind and flag are the host's and not used).
    int getConfigurationsList(int kind, int flag, std::vector<CString>* out) const;
    // Index of the configuration of that name (case-insensitive), -1 when none.
    int getConfigFromList(const CString& name) const;
    const configuration_s* getConfiguration(int index) const;
    // The active configuration's name; empty without configurations.
    CString getActiveName() const;
    int getActiveIndex() const { return m_configs.empty() ? -1 : m_active; }
    int setCurConfig(const CString& name);
    // Sets the flag word of the named configuration; 0 when there is none.
    int setConfigFlags(const CString& name, int flags);
    // Sets the build state of the configuration at the index; 0 when there
    // is none. Logged as "configuration NAME build state N".
    int setBuildState(int index, int state);
    // Marks the model of the configuration at the index loaded (1) or
    // released (0); 0 when there is none.
    int setModelOpened(int index, int opened);
    int setAlternateName(const CString& name, const CString& alternate);
    // The int fields of option record 0 or 1 of the named configuration;
    // 0 when there is none.
    int setOptionRecord(const CString& name, int record, const int (&fields)[4]);
    // The named configuration suppressed (state 1) or not (0); 0 when there
    // is none.
    int setSuppressedState(const CString& name, int state);
    // More than one configuration (the kind is the host's and not used).
    int hasMultipleConfigurations(int kind) const { return count() > 1 ? 1 : 0; }
    // Removes the named configuration with its properties; the active one
    // stays active unless it is the one removed (then the first is, its
    // model loaded). 0 when there is none.
    int removeConfig(const CString& name);
    // Keeps only the named configuration and makes it active; answers how
    // many were removed, -1 when there is no such configuration.
    int prune(const CString& keep);
    // The comment and the alternate description of the named configuration.
    int setConfigTexts(const CString& name, const CString& comment, const CString& description);
    int setConfigProperty(const CString& config, const CString& name, const CString& value);
    // Leaves a component of the model out of the bill of materials of the
    // configuration at the index (flag 1), or puts it back (0); 0 when there
    // is no such configuration or the name is empty.
    int setExcludeFromBOM(int index, const CString& component, int flag);
    int isExcludedFromBOM(int index, const CString& component) const;
    // A property of the named configuration (empty name: the active one).
    int getConfigProperty(const CString& config, const CString& name, CString* value) const;
    // A component of the model suppressed (state 0) or resolved (any other
    // state) in the configuration at the index; 0 when there is no such
    // configuration or the name is empty. A change is logged as "component
    // suppressed|resolved NAME in CONFIGURATION".
    int setSuppressionState(int index, const CString& component, int state);
    int isSuppressed(int index, const CString& component) const;
    // A mate of the model suppressed (1) or not (0) in the configuration at
    // the index; 0 when there is no such configuration or the name is empty.
    int setMateSuppressed(int index, const CString& mate, int suppressed);
    int isMateSuppressed(int index, const CString& mate) const;
    // The reference name a component of the model shows in the
    // configuration at the index; 0 when there is no such configuration or
    // the component's name is empty.
    int setComponentRefName(int index, const CString& component, const CString& refName);
    CString getComponentRefName(int index, const CString& component) const;
    // Every configuration of the model is to be rebuilt before it is next
    // shown (the model and ints are the host's); logged as "configurations
    // need rebuild".
    void setNeedsRebuildAll(moModel_c* model, int, int, int);
    int needsRebuildAll() const { return m_needsRebuildAll; }
    // Components were deleted in bulk (the route rebuild's stale parts): the
    // active configuration takes in the deletions once, now. Logged as
    // "bulk delete finished"; counted.
    void finishedBulkDelete(bool);
    int bulkDeletesFinished() const { return m_bulkDeletes; }
    // The assembly's bracket around a configuring of its document: open (1)
    // while the route rebuild configures the top document, closed (0)
    // after. Logged as "configuration bracket open|closed".
    void setRebuildBracket(int open);
    int isRebuildBracketOpen() const { return m_bracket; }
    // The active configuration was brought up to date by the configuring
    // just done (the int is the host's); logged as "active configuration
    // updated NAME", counted.
    void activeConfigurationUpdated(int);
    int activeConfigurationUpdates() const { return m_activeUpdates; }
    // The host's update of the active configuration after components of
    // the model came or went (the ints are the host's: rebuild, show, and
    // whether a filed concept is current): its records of components the
    // model no longer holds go; its build state is left to the building.
    // Counted and logged as activeConfigurationUpdated; 0 without configs.
    int updateActiveConfiguration(const moModel_c* model, int rebuild, int show, int conceptCurrent);
    // Flag-word bit held on the active configuration while route parts are
    // deleted from the model in bulk.
    static constexpr int kFlagBulkDeletion = 0x100000;
    // 1 while the active configuration holds kFlagBulkDeletion: a component
    // deleted then waits for the update that ends the deletion.
    int isBulkDeletionHeld() const;
    // A component the model no longer holds: every configuration, not only
    // the active one, forgets what it recorded of it (suppression,
    // visibility, placement, reference name, bill of materials). Answers
    // how many records went; 0 when the name is empty.
    int forgetComponent(const CString& component);
    // A route's feature put into (or brought up to date in) every
    // configuration but the active one; logged as "feature NAME in other
    // configurations".
    void addOrUpdateFeaturesInOtherConfigs(const CString& feature);
    int hasFeatureInConfig(int index, const CString& feature) const;
    // The configurations were rebuilt (the document's configuration update).
    void clearNeedsRebuildAll() { m_needsRebuildAll = 0; }
    // A configurable parameter of the named configuration ("name@feature");
    // the getter matches the name in any case. 0 when there is no such
    // configuration (or parameter) or the name is empty.
    int setConfigParameter(const CString& config, const CString& name, const CString& value);
    int getConfigParameter(int index, const CString& name, CString* value) const;
    // Makes the named configuration derive from parent (empty: from none);
    // 0 when there is no such configuration.
    int setParentConfiguration(const CString& name, const CString& parent);

    // A component of the model shown (1) or hidden (0) in the configuration
    // at the index; 0 when there is no such configuration or the name is
    // empty. A change is logged as "component hidden|shown NAME in
    // CONFIGURATION".
    int setComponentVisibility(int index, const CString& component, int visible);
    // Where a component of the model sits in the configuration at the index;
    // 0 when there is no such configuration or the name is empty. Showing
    // the configuration puts the component there.
    int setComponentPlacement(int index, const CString& component, const mgXform_c& placement);
    // 1 with the placement in *out when the configuration gives one.
    int getComponentPlacement(int index, const CString& component, mgXform_c* out) const;
    int isComponentHidden(int index, const CString& component) const;
    // What every configuration suppresses and hides, by configuration: kept
    // by an undo step and put back by it; putting them back logs each
    // component whose state changes, as the setters do.
    using componentStates_t = std::vector<std::pair<std::map<std::wstring, int>, std::map<std::wstring, int>>>;
    componentStates_t getComponentStates() const;
    void setComponentStates(const componentStates_t& states);
    // The configuration the model was last shown in by a route edit (the
    // host's most recently used one), which the parent document shows
    // beside its active one; empty until set. Logged as "MRR configuration NAME".
    void setMRRConfiguration(const CString& name);
    const CString& getMRRConfiguration() const { return m_mrr; }
    // The configurations as a whole, with the active one and the most
    // recently used one: a step that makes or takes away configurations
    // puts them back as they were with it. Logged as "configurations
    // restored N".
    struct state_s {
        std::vector<configuration_s> configs;
        int active = 0;
        CString mrr;
    };
    state_s getState() const { return {m_configs, m_active, m_mrr}; }
    void setState(const state_s& state);

private:
    void logComponentState(const std::wstring& key, const char* word, const CString& config) const;
    void logStateChanges(const std::map<std::wstring, int>& before, const std::map<std::wstring, int>& after,
                         const char* onWord, const char* offWord, const CString& config) const;

    std::vector<configuration_s> m_configs;
    // Component names as they were given, by lower-case name (for the log).
    std::map<std::wstring, CString> m_componentNames;
    int m_active = 0;
    int m_needsRebuildAll = 0;
    int m_bulkDeletes = 0;
    int m_bracket = 0;
    int m_activeUpdates = 0;
    CString m_mrr;
};
