#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

#include <vector>

class CObject;
class moComponent_c;
class moFabricatedRoute_c;
class moModel_c;
class moSolidSegmentInfo_c;
class mo3DProfileFeature_c;
class uiBaseView_c;

// Switches a route between its component graphics and temporary segment
// graphics while its sketch is edited: the route's components are hidden
// and tubes of half the route's size are drawn along the sketch, with the
// view's hidden-line display at its fast quality meanwhile. The kinds of
// route differ in which components they hide and how they redraw after.
class QMLAPI rtuiDisplaySwitcher_c {
public:
    virtual ~rtuiDisplaySwitcher_c();
    rtuiDisplaySwitcher_c(const rtuiDisplaySwitcher_c&) = delete;
    rtuiDisplaySwitcher_c& operator=(const rtuiDisplaySwitcher_c&) = delete;

    // Hides the route's components and shows tubes along the sketch
    // segments; 0 when nothing was switched.
    int switchToTempGraphics();
    // The reverse; 0 when nothing was switched.
    int switchToComponentGraphics();
    virtual void hideComponent(int hide, moComponent_c* comp) = 0;
    moSolidSegmentInfo_c* getSolidSegmentInfo() { return m_info; }
    virtual int isComponentHidden(moComponent_c* comp) = 0;
    // A component deleted while hidden is not shown again when the edit
    // ends.
    void forgetComponent(const moComponent_c* comp);
    int isShowingComponents() const { return m_showingComponents; }

protected:
    // The component is copied; segment information, when given, is shared.
    // The segments are those of the fabricated route `segmentRoute`.
    rtuiDisplaySwitcher_c(uiBaseView_c* view, CObject* feature, bool routeGiven, moFabricatedRoute_c* segmentRoute,
                          moComponent_c* comp, moSolidSegmentInfo_c* info, unsigned long tubeColour);
    double tubeRadius() const;
    // Hides the route's components, listing each one (listHidden); each
    // one's display is remembered (rememberComponent) before it changes.
    virtual void hideRouteComponents() = 0;
    void rememberComponent(moComponent_c* comp);
    // Shows the components hidden again.
    virtual void showHiddenComponents() = 0;
    // The temporary segments once the components are back.
    virtual void redrawSegmentsAfterEdit(mo3DProfileFeature_c* feature);

    // A component hidden is listed by its assembly and name, not held: an
    // undo during the edit may take a part a rebuild made out of the route
    // and free it later (once the redo list is cleared), or put a copy back
    // in its place, so a held pointer could outlive its component.
    void listHidden(moComponent_c* comp);
    int isListedHidden(const moComponent_c* comp) const;
    // The components listed as hidden that are in their assemblies now, each
    // once; one freed or taken out since is left out.
    std::vector<moComponent_c*> hiddenComponents() const;

    CObject* m_feature;
    moFabricatedRoute_c* m_segmentRoute;
    unsigned long m_tubeColour;

private:
    moComponent_c* m_comp;  // owned copy
    int m_showingComponents = 1;
    moSolidSegmentInfo_c* m_info = nullptr;  // one use held
    uiBaseView_c* m_view = nullptr;
    int m_savedQuality = 1;
    // The display of the components a switch changes, as it was before, to
    // be put back when the switch fails midway.
    struct componentDisplay_s {
        moComponent_c* comp;
        int vizProp;
        int hidden;
    };
    std::vector<componentDisplay_s> m_before;
    struct hiddenComponent_s {
        moModel_c* assembly;
        CString name;
    };
    std::vector<hiddenComponent_s> m_hidden;
};
