#pragma once
#include "afx/CString.h"

#include <map>

class SearchRules_c;

// Ids of the host's environment preferences (getBOOL, getInt, getString).
enum uiPreference_e : int {
    // Command groups (toolbars) may be made; off, none are.
    prefCommandGroups = 3,
    // A new stub line gets a dimension showing its length.
    prefStubLengthDimensions = 178,
    // Route error callouts are shown (with prefAutoRouteErrorCallouts).
    prefRouteErrorCallouts = 179,
    // Route error callouts are shown without being asked for.
    prefAutoRouteErrorCallouts = 180,
    // Int: extra length in per cent added to every length a flattened
    // route's notes show.
    prefNoteLengthAllowance = 25,
    // Int: options of the bend tables (bits: 1 relative co-ordinates, 2
    // index page, 4 pictures, 32 comma delimiter).
    prefBendTableOptions = 197,
    // Integer lowered by 2 after a finished change-route edit while above 1.
    prefChangeRouteCount = 224,
    // Boolean of the same id: on while a flattened route is rebuilt.
    prefFlatRouteUpdate = 224,
    // Int: guidelines are shown.
    prefGuidelinesShown = 520,
    // Segments of fixed diameter are highlighted.
    prefHighlightFixedDiameter = 545,
    // Set after every rebuild; cleared while a selected route is edited.
    prefRouteRebuilt = 555,
    // Notes are shown with their detail display (set when notes are written).
    prefNoteDetailDisplay = 608,
    // New route part files go in the assembly's folder.
    prefRoutePartsInAssemblyFolder = 752,
    // A dropped component is moved on at once (the move manipulator starts).
    prefMoveAfterDrop = 761,
    // String: the part template path.
    prefPartTemplatePath = 899,
    // Fixed-length manipulators are shown.
    prefFixedLengthManipulators = 1229,
    // Library parts a new route's properties take (strings): the pipe part
    // and the folders of elbows and couplings, relative to the routing
    // library; and whether pipe runs are broken at stock lengths (bool).
    prefRoutePipeName = 1240,
    prefRouteElbowPath = 1241,
    prefRouteCouplingPath = 1242,
    prefRouteStockLengths = 1243,
    // On, the route-function library is not connected even in connected mode.
    prefNoRouteFunctionConnect = 1624,
    // String: the filter of elbow part files in the routing file dialogs.
    prefElbowFileFilter = 247,
    // A component dropped into a route being edited is routed to at once.
    prefRouteOnDrop = 455,
    // The custom elbow dialog's answer is remembered for further arcs of
    // the segment (its check box starts from it and writes it back).
    prefRememberElbowAnswer = 871,
    // The task pane sits in the frame's pane container (its panes found by
    // title) rather than beside the graphics area.
    prefTaskPaneInContainer = 670,
    // A new assembly is saved before a simple route is made in it.
    prefSaveBeforeSimpleRoute = 751,
    // String: a path in the folder of the host's own templates; the route
    // assembly template is looked for beside it.
    prefTemplateFolderPath = 900,
    // Novice mode of the new-document dialog.
    prefNewDocNoviceMode = 513,
    // The start of a route asks for the route assembly's file in the
    // start-route dialog (off: the file is named after the route).
    prefAskRouteFileName = 1246,
};

// Ids of the host's session variables (getSessionEnvBOOL).
enum uiSessionEnv_e : int {
    // Equipment mode, with a panel assembly type other than 0.
    sessEquipmentMode = 21,
    // Guidelines are not shown.
    sessNoGuidelines = 58,
};

// The host's environment preferences by numeric id. Every read is logged.
class QMLAPI uiEnvironment_c {
public:
    static uiEnvironment_c* get();
    int getBOOL(int id);
    int getInt(int id);
    // The value without the host's read: routehost's own checks look at a
    // preference without adding to the run's log.
    int peekInt(int id) const {
        auto it = m_ints.find(id);
        return it == m_ints.end() ? 0 : it->second;
    }
    CString getString(int id);
    // A BOOL of the host is an int: a few preferences keep a count in one.
    void setBOOL(int id, int v) { m_bools[id] = v; }
    void setInt(int id, int v) { m_ints[id] = v; }
    void setString(int id, const CString& v) { m_strings[id] = v; }
    // Set while the automation creates a drawing of a flattened route: the
    // drawing's views are made for it.
    int m_drawingFlag = 0;
    // Back to the host's defaults.
    void reset();
    // Session variables of the host (not preferences: not logged, off by default).
    int getSessionEnvBOOL(int id) const {
        auto it = m_session.find(id);
        return it == m_session.end() ? 0 : it->second;
    }
    void setSessionEnvBOOL(int id, int v) { m_session[id] = v ? 1 : 0; }
    // Session strings of the host (empty until set; not logged).
    CString getSessionEnvString(int id) const {
        auto it = m_sessionStrings.find(id);
        return it == m_sessionStrings.end() ? CString() : it->second;
    }
    void setSessionEnvString(int id, const CString& v) { m_sessionStrings[id] = v; }

    // The environment's update switch: on, the host brings what a model
    // change touches up to date at once. The route rebuild forces it on while
    // it runs and puts it back.
    int getUpdateSwitch() const { return m_updateSwitch; }
    void setUpdateSwitch(int on) { m_updateSwitch = on ? 1 : 0; }
    int m_updateSwitch = 0;

    // The library feature window of the host is up.
    int isLibFeatWndActive() const { return m_libFeatWnd; }
    int m_libFeatWnd = 0;
    // Guidelines-shown flag: 0 off, nonzero on.
    int m_guidelinesShown = 0;
    // The user-favours preference (a route keeps the value it had).
    void setUserFavorsOn(int v) { m_userFavors = v; }
    int isUserFavorsOn() const { return m_userFavors; }
    int m_userFavors = 0;
    // File names of the user's electrical libraries (cables and wires,
    // components), offered first when a library is opened.
    CString getRouteCableName(int) const { return m_routeCableName; }
    CString getRouteCompLibName(int) const { return m_routeCompLibName; }
    void setRouteCableName(const CString& s) { m_routeCableName = s; }
    void setRouteCompLibName(const CString& s) { m_routeCompLibName = s; }
    // The step by which lengths are nudged, in metres (the host gives one a
    // length unit; 1 mm unless a test sets another).
    double getLengthIncrement(int) const { return m_lengthIncrement; }
    void setLengthIncrement(double v) { m_lengthIncrement = v; }

    // The routing library folder ("C:\library" unless set).
    // With 1: the second library location (empty unless set).
    CString getRouteLibPath(int which) const { return which == 1 ? m_routeLibPath2 : m_routeLibPath; }
    void setRouteLibPath(const CString& p) { m_routeLibPath = p; }
    void setSecondRouteLibPath(const CString& p) { m_routeLibPath2 = p; }
    // The last route part chosen in a file dialog, by route kind: the pipe
    // part is the pipe preference; tube and conduit parts are kept here.
    void setRoutePipeName(const CString& p) { setString(prefRoutePipeName, p); }
    void setRouteTubeName(const CString& p) { m_routeTubeName = p; }
    void setRouteConduitName(const CString& p) { m_routeConduitName = p; }
    CString getRouteTubeName(int) const { return m_routeTubeName; }
    CString getRouteConduitName(int) const { return m_routeConduitName; }
    // The folder of library elbows (the elbow preference).
    CString getRouteElbowPath(int) { return getString(prefRouteElbowPath); }
    // The inference filter of sketching and dragging: bit 4 snaps a turn of
    // a dragged fitting to the model's angle step (set unless cleared).
    unsigned getInferenceFilter() const { return m_inferenceFilter; }
    void setInferenceFilter(unsigned f) { m_inferenceFilter = f; }
    int isInferenceBitSet(int bit) const { return bit >= 0 && bit < 32 && (m_inferenceFilter >> bit) & 1u ? 1 : 0; }
    // The distance kept between ducts of a panel (metres).
    double getRouteDuctDistance() const { return m_routeDuctDistance; }
    // Which minimum bend radius route splines are checked against: 0 the
    // route values of the segment, 1 what runs on it (0 unless set).
    int getRouteMBRadCheckStatus() const { return m_mbRadCheck; }
    void setRouteMBRadCheckStatus(int s) { m_mbRadCheck = s; }
    // Quick tips: shown for routing (on unless set) and for assemblies (off
    // unless set); the kind of guide window shown (8, the routing guide,
    // unless set); the quick-tip mode, kept by the quick-tip object
    // (CQuickTipsHelper::setQuickTipMode).
    int getShowQuickTipsRouting() const { return m_tipsRouting; }
    int getShowQuickTipsAssembly() const { return m_tipsAssembly; }
    int getCurentQuickTipGuideWindowType() const { return m_guideWindowType; }
    void setShowQuickTips(int routing, int assembly) {
        m_tipsRouting = routing;
        m_tipsAssembly = assembly;
    }
    void setCurentQuickTipGuideWindowType(int t) { m_guideWindowType = t; }
    void setQuickTipMode(unsigned mode);
    // Set before the design-library pane is opened for a route.
    int m_libraryPaneForRoute = 0;
    // The folder search rules of the host (SearchRules_c).
    SearchRules_c* getFolderSearchRules();
    // The folders of a kind set through SearchRules_c::setFolders.
    std::map<int, CString> m_searchRules;
    // The template new route assemblies are made from (empty until set).
    CString getRouteAssyTemplateName(int) const { return m_routeAssyTemplate; }
    void setRouteAssyTemplateName(const CString& p) { m_routeAssyTemplate = p; }

private:
    uiEnvironment_c() { reset(); }
    CString m_routeLibPath = L"C:\\library";
    std::map<int, int> m_bools;
    std::map<int, int> m_ints;
    std::map<int, CString> m_strings;
    std::map<int, int> m_session;
    std::map<int, CString> m_sessionStrings;
    CString m_routeCableName;
    CString m_routeCompLibName;
    double m_lengthIncrement = 0.001;
    CString m_routeTubeName;
    CString m_routeConduitName;
    unsigned m_inferenceFilter = 1u << 4;
    double m_routeDuctDistance = 0.02;
    int m_mbRadCheck = 0;
    CString m_routeLibPath2;
    int m_tipsRouting = 1;
    int m_tipsAssembly = 0;
    int m_guideWindowType = 8;
    CString m_routeAssyTemplate;
};
