#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include "routing/moCoveringData.h"

#include <set>
#include <string>
#include <vector>

class moModel_c;
class moPropertySketchMap_c;

// The route property of a route sketch entity (a segment of the route) or
// of a connection point: route kind, route segment id and the route values.
class QMLAPI moBaseRouteProperty_c : public CObject {
    DECLARE_DYNAMIC(moBaseRouteProperty_c)
public:
    static constexpr unsigned kNoSegment = 0xFFFFFFFFu;
    // Line values in the order the route document hands them out.
    enum value_e {
        valDiameter = 0,
        valWallThickness = 1,
        valBendRadius = 2,
        valSecondRadius = 3,
        valStubLength = 4,
        valMinLength = 5,
        valMaxLength = 6,
        valWeight = 7,
        valCount = 8
    };
    enum text_e { txtSpecName = 0, txtRouteString = 1, txtCount = 2 };

    moBaseRouteProperty_c() = default;
    // Every field (the property's place in a map aside).
    bool operator==(const moBaseRouteProperty_c&) const;

    // -1 means the route's own.
    int routeType() const { return m_routeType; }
    void setRouteType(int t) {
        touch();
        m_routeType = t;
    }
    int subType() const { return m_subType; }
    void setSubType(int t) {
        touch();
        m_subType = t;
    }
    unsigned routeSegmentId() const { return m_segmentId; }
    void setRouteSegmentId(unsigned id) {
        touch();
        m_segmentId = id;
    }

    double value(int which) const { return which >= 0 && which < valCount ? m_values[which] : 0.0; }
    void setValue(int which, double v) {
        touch();
        if (which >= 0 && which < valCount) m_values[which] = v;
    }
    const CString& text(int which) const { return which == txtSpecName ? m_spec : m_routeString; }
    void setText(int which, const CString& s) {
        touch();
        (which == txtSpecName ? m_spec : m_routeString) = s;
    }
    int index() const { return m_index; }
    void setIndex(int i) {
        touch();
        m_index = i;
    }
    // The property's id in its property map (given when the map takes it;
    // -1 before), by which a body built for the segment finds it again.
    int getId() const { return m_id; }
    void setId(int id) {
        touch();
        m_id = id;
    }
    double bendRadius() const { return m_values[valBendRadius]; }
    double diameter() const { return m_values[valDiameter]; }

    // Smallest bend radius the segment's cable allows (metres, 0 unset).
    double minBendRadius() const { return m_minBendRadius; }
    void setMinBendRadius(double r) {
        touch();
        m_minBendRadius = r;
    }

    // Fixed length of the segment: a length and its switch.
    double fixedLength() const { return m_fixedLength; }
    int isFixedLengthOn() const { return m_fixedLengthOn; }
    void setFixedLength(double len, int on) {
        touch();
        m_fixedLength = len;
        m_fixedLengthOn = on;
    }
    // The fixed-length record the segment belongs to (-1 none), and a fixed
    // length kept but not in force (0 unless set).
    int fixedLengthRecordId() const { return m_fixedLengthId; }
    void setFixedLengthRecordId(int id) {
        touch();
        m_fixedLengthId = id;
    }
    int isFixedLengthSuspended() const { return m_fixedLengthSuspended; }
    void setFixedLengthSuspended(int s) {
        touch();
        m_fixedLengthSuspended = s;
    }
    // The property of a connection point that belongs to an electrical
    // connector (0 unless set).
    int isConnectorProperty() const { return m_connector; }
    void setConnectorProperty(int c) {
        touch();
        m_connector = c;
    }
    // The outer diameter is the segment's own (a standard cable's), not
    // the library part's: a refresh from the part keeps it.
    int isDiameterOwn() const { return m_diameterOwn; }
    void setDiameterOwn(int own) {
        touch();
        m_diameterOwn = own;
    }
    int isFlexible() const { return m_flexible; }
    void setFlexible(int f) {
        touch();
        m_flexible = f;
    }
    // Bend kind of an arc: 0 elbow, 1 formed bend, 2 custom elbow.
    int bendKind() const { return m_bendKind; }
    void setBendKind(int k) {
        touch();
        m_bendKind = k;
    }
    // The property is in force at its entity (a removed segment keeps its
    // property record until the map is updated).
    int isActive() const { return m_active; }
    void setActive(int a) {
        touch();
        m_active = a;
    }
    int isFormBend() const { return m_bendKind == 1 ? 1 : 0; }

    // Library parts of the segment: the pipe part and the identifier of the
    // pipe wanted in it (empty: chosen by the diameter), the folders the
    // route's elbows and couplings are taken from.
    const CString& partFileName() const { return m_partFile; }
    void setPartFileName(const CString& f) {
        touch();
        m_partFile = f;
    }
    const CString& componentId() const { return m_componentId; }
    void setComponentId(const CString& id) {
        touch();
        m_componentId = id;
    }
    const CString& elbowFolder() const { return m_elbowFolder; }
    void setElbowFolder(const CString& f) {
        touch();
        m_elbowFolder = f;
    }
    const CString& couplingFolder() const { return m_couplingFolder; }
    void setCouplingFolder(const CString& f) {
        touch();
        m_couplingFolder = f;
    }
    // Pipe is broken at stock lengths with couplings.
    int usesStockLength() const { return m_stockLength; }
    void setUsesStockLength(int on) {
        touch();
        m_stockLength = on;
    }
    // Weld-gap setting (1: weld gaps are used) and the spool of the segment.
    int weldGapSetting() const { return m_weldGap; }
    void setWeldGapSetting(int s) {
        touch();
        m_weldGap = s;
    }
    // The configuration couplings at stock lengths show (empty: the part's
    // own).
    const CString& couplingConfiguration() const { return m_couplingConfig; }
    void setCouplingConfiguration(const CString& c) {
        touch();
        m_couplingConfig = c;
    }
    // The coupling part set at stock lengths (a path, or a name in the route
    // library; empty: no couplings) and the length of run one coupling
    // takes between two stock pieces, in metres.
    const CString& couplingPartFileName() const { return m_couplingFile; }
    void setCouplingPartFileName(const CString& f) {
        touch();
        m_couplingFile = f;
    }
    double couplingLength() const { return m_couplingLength; }
    void setCouplingLength(double c) {
        touch();
        m_couplingLength = c;
    }
    const CString& spoolName() const { return m_spool; }
    // An existing elbow of the arc is replaced rather than updated.
    int replaceFlag() const { return m_replace; }
    void setReplaceFlag(int f) {
        touch();
        m_replace = f;
    }
    // The spool's name as the drop hands it on, and its colour.
    const CString& getSpoolName() const { return m_spool; }
    void setSpoolName(const CString& n) {
        touch();
        m_spool = n;
    }
    unsigned long getSpoolColor() const { return m_spoolColor; }
    void setSpoolColor(unsigned long c) {
        touch();
        m_spoolColor = c;
    }

    // ---- tubes and coverings ----
    // Coverings of the segment: plain ones and fixed-length ones.
    const std::vector<moCoveringData_s>& getCoverings() const { return m_coverings; }
    const std::vector<moCoveringData_s>& getFixedLengthCoverings() const { return m_fixedCoverings; }
    void addCovering(const moCoveringData_s& c) {
        touch();
        (c.fixedLength ? m_fixedCoverings : m_coverings).push_back(c);
        ++m_coveringRevision;
    }
    void clearCoverings() {
        touch();
        m_coverings.clear();
        m_fixedCoverings.clear();
        ++m_coveringRevision;
    }
    // The two refresh operations of the covering records before a build.
    void refreshCoverings() {
        touch();
        ++m_coveringRefreshes;
    }
    void refreshCoveringColours() {
        touch();
        ++m_coveringRefreshes;
    }
    // The configuration of the part the segment takes (cables: the part's).
    const CString& configurationName() const { return m_configName; }
    void setConfigurationName(const CString& c) {
        touch();
        m_configName = c;
    }
    // An existing part is replaced rather than updated when its diameter
    // no longer matches.
    int getReplaceFlag() const { return m_replaceTube; }
    void setReplaceTubeFlag(int f) {
        touch();
        m_replaceTube = f;
    }
    // Chains of this property share one component.
    int isSharedPart() const { return m_sharedPart; }
    void setSharedPart(int s) {
        touch();
        m_sharedPart = s;
    }
    unsigned long colour() const { return m_colour; }
    void setColour(unsigned long c) {
        touch();
        m_colour = c;
    }
    // Still to be set by the user (or resolved from its library part).
    int isPending() const { return m_pending; }
    void setPending(int p) {
        touch();
        m_pending = p;
    }
    // Set by the route-properties page when the user asked that the values
    // become the route's default.
    int isNewDefault() const { return m_newDefault; }
    void setNewDefault(int f) {
        touch();
        m_newDefault = f;
    }
    // Bend radius the route's arcs were last drawn with; -1 once the arcs
    // follow the property's own value.
    double storedBendRadius() const { return m_storedBend; }
    void setStoredBendRadius(double r) {
        touch();
        m_storedBend = r;
    }
    // The nominal size (metres, 0 unset) and inner diameter of the pipe the
    // property takes from its library part.
    double nominalSize() const { return m_nominalSize; }
    void setNominalSize(double s) {
        touch();
        m_nominalSize = s;
    }
    double innerDiameter() const { return m_innerDiameter; }
    void setInnerDiameter(double d) {
        touch();
        m_innerDiameter = d;
    }
    // An identifier the user typed: with its flag set and not empty it is
    // the identifier wanted instead of componentId().
    const CString& overrideText() const { return m_overrideText; }
    int isOverrideOn() const { return m_overrideOn; }
    void setOverride(const CString& text, int on) {
        touch();
        m_overrideText = text;
        m_overrideOn = on;
    }
    // A duct's section (metres) and the property's own ducting kind (0: not
    // a duct; the route's kind comes first).
    double sectionWidth() const { return m_sectionWidth; }
    double sectionHeight() const { return m_sectionHeight; }
    void setSection(double width, double height) {
        touch();
        m_sectionWidth = width;
        m_sectionHeight = height;
    }
    int ductingKind() const { return m_ductingKind; }
    // The number of conductors of a ribbon cable's property (0 unless set),
    // asked when the cable's body is made again.
    int getRibbonConductorCount() const { return m_ribbonConductors; }
    void setRibbonConductorCount(int n) {
        touch();
        m_ribbonConductors = n;
    }
    void setDuctingKind(int k) {
        touch();
        m_ductingKind = k;
    }
    // Length (metres) the segment's pipe reaches beyond its line's length
    // dimension; 0 none.
    double extraLength() const { return m_extraLength; }
    void setExtraLength(double len) {
        touch();
        m_extraLength = len;
    }

    // ---- library parts as the route-properties page sets them ----
    // The bend part (the elbow file of the route's bends): a file set on
    // the page, else none (the elbow folder gives the route's elbows).
    const CString& bendPartFileName() const { return m_bendPartFile; }
    void setBendPartFileName(const CString& f) {
        touch();
        m_bendPartFile = f;
    }
    // The bend configuration chosen; the text the bend part is matched
    // against is it, or the pipe's identifier while none was chosen (an
    // elbow fits the pipe it joins).
    const CString& bendConfiguration() const { return m_bendConfig; }
    void setBendConfiguration(const CString& c) {
        touch();
        m_bendConfig = c;
    }
    CString currentBendConfigText() const { return m_bendConfig.IsEmpty() ? m_componentId : m_bendConfig; }
    // Nothing to choose for the bend part: formed bends, or neither a bend
    // file nor an elbow folder.
    int isBendPartSettled() const {
        return isFormBend() || (m_bendPartFile.IsEmpty() && m_elbowFolder.IsEmpty()) ? 1 : 0;
    }
    // The part files of the pipe (routing component) and of the bend part
    // whose configurations were chosen (path names; empty until then).
    const CString& routingCompPath() const { return m_routingComp; }
    void setRoutingComp(const moModel_c* model);
    const CString& bendPartModelPath() const { return m_bendModel; }
    void setBendPartModel(const moModel_c* model);
    // Configurations of library parts the property refuses (by name, any
    // case); every other configuration is accepted.
    int acceptsConfiguration(const moModel_c* model, const CString& config) const;
    void refuseConfiguration(const CString& config);
    // The bend radius of a new pipe is its nominal size (else 1.5 times it).
    int isBendRadiusNominalSize() const { return m_bendIsNominal; }
    void setBendRadiusNominalSize(int on) {
        touch();
        m_bendIsNominal = on;
    }
    // A second part joined to the main one (a gasket between flanges): its
    // file, whether the property has and uses one, and its configuration.
    const CString& secondPartFileName() const { return m_secondFile; }
    void setSecondPartFileName(const CString& f) {
        touch();
        m_secondFile = f;
    }
    int hasSecondPart() const { return m_secondFile.IsEmpty() ? 0 : 1; }
    int usesSecondPart() const { return m_useSecond; }
    void setUsesSecondPart(int on) {
        touch();
        m_useSecond = on;
    }
    const CString& secondPartConfiguration() const { return m_secondConfig; }
    void setSecondPartConfiguration(const CString& c) {
        touch();
        m_secondConfig = c;
    }
    // The page's routing component id and configuration, under the names
    // the property page uses.
    void setRoutingCompID(const CString& id) {
        touch();
        m_componentId = id;
    }
    void setRoutingCompConfig(const CString& c) {
        touch();
        m_configName = c;
    }
    // Inner and outer diameter of the covering at the index (plain
    // coverings in order); 0 when there is none.
    int setCoveringData(int index, double inner, double outer);
    // The segment's first plain covering, with the count of them: 0 when it
    // has none.
    int getCoveringData(moCoveringData_s* out) const;
    // Both covering lists emptied at once.
    void removeCoverings() { clearCoverings(); }
    // Whether the covering bodies last built stand for the coverings as
    // they are now (none changed since); the covering pass marks them built.
    int coveringsAsBuilt() const { return m_coveringsBuilt == m_coveringRevision ? 1 : 0; }
    void markCoveringsBuilt() {
        touch();
        m_coveringsBuilt = m_coveringRevision;
    }

private:
    friend class moPropertySketchMap_c;
    // Where the property stands: the map holding it and the entity it is
    // the property of, so that every change of it (a setter, an assignment)
    // is noted in the map's record of changed properties, which the undo
    // steps read instead of comparing every property of the route. Not a
    // part of the value: a copy stands nowhere until a map takes it, and an
    // assignment keeps the target's place and counts as its change.
    struct place_s {
        moPropertySketchMap_c* map = nullptr;
        int type = 0, index = 0;
        // The map's record the property was last noted in.
        unsigned long long noted = 0;
        place_s() = default;
        place_s(const place_s&) {}
        place_s& operator=(const place_s&) {
            changed();
            return *this;
        }
        bool operator==(const place_s&) const { return true; }
        void changed() {
            if (map) report();
        }
        QMLAPI void report();
    };
    void touch() { m_place.changed(); }
    place_s m_place;
    int m_routeType = -1;
    int m_subType = -1;
    unsigned m_segmentId = kNoSegment;
    double m_values[valCount] = {};
    CString m_spec;
    CString m_routeString;
    int m_index = 0;
    double m_fixedLength = 0.0;
    int m_fixedLengthOn = 0;
    int m_flexible = 0;
    int m_bendKind = 0;
    int m_active = 1;
    std::vector<moCoveringData_s> m_coverings;
    std::vector<moCoveringData_s> m_fixedCoverings;
    int m_coveringRefreshes = 0;
    // Every change of the covering lists counts; the count the covering
    // bodies were last built for (-1: never).
    int m_coveringRevision = 0;
    int m_coveringsBuilt = -1;
    CString m_configName;
    int m_replaceTube = 0;
    int m_sharedPart = 0;
    unsigned long m_colour = 0xFFFFFF;
    CString m_partFile;
    CString m_componentId;
    CString m_elbowFolder;
    CString m_couplingFolder;
    CString m_couplingConfig;
    CString m_couplingFile;
    double m_couplingLength = 0.0;
    int m_stockLength = 0;
    int m_weldGap = 0;
    CString m_spool;
    int m_replace = 0;
    unsigned long m_spoolColor = 0xffffff;
    double m_minBendRadius = 0.0;
    int m_pending = 0;
    int m_newDefault = 0;
    double m_storedBend = -1.0;
    double m_nominalSize = 0.0;
    double m_innerDiameter = 0.0;
    CString m_overrideText;
    int m_overrideOn = 0;
    double m_sectionWidth = 0.0;
    double m_sectionHeight = 0.0;
    int m_ductingKind = 0;
    int m_ribbonConductors = 0;
    double m_extraLength = 0.0;
    CString m_bendPartFile;
    CString m_bendConfig;
    CString m_routingComp;
    CString m_bendModel;
    std::set<std::wstring> m_refusedConfigs;
    int m_bendIsNominal = 0;
    CString m_secondFile;
    int m_useSecond = 0;
    CString m_secondConfig;
    int m_fixedLengthId = -1;
    int m_fixedLengthSuspended = 0;
    int m_connector = 0;
    int m_diameterOwn = 0;
    int m_id = -1;
};
