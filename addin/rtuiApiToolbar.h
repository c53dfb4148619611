#pragma once

// A command group of the add-in with its toolbar strip. The library-wide part
// is kept here: the remembered visibility of the five toggled toolbars, which
// the toggles and the state methods share.
class rtuiApiToolbar_c {
public:
    enum toolbar_e {
        toolbarPiping = 0,
        toolbarTubing,
        toolbarElectrical,
        toolbarUserDefinedRoute,
        toolbarRoutingTools,
        toolbarCount
    };

    rtuiApiToolbar_c() = default;
    virtual ~rtuiApiToolbar_c();
    rtuiApiToolbar_c(const rtuiApiToolbar_c&) = delete;
    rtuiApiToolbar_c& operator=(const rtuiApiToolbar_c&) = delete;

    // Remembered visibility of a toggled toolbar: 0 at load; a state method
    // stores what the host reports, a toggle flips its own.
    static int isToolbarShown(int toolbar);
    static void setToolbarShown(int toolbar, int shown);

    // Shows or hides one of the four route-type toolbars; showing one hides
    // any other visible one and puts the new one in its place.
    static void showRouteTypeToolbar(int show, int toolbar);
    // Shows or hides one toolbar alone, at its default place.
    static void showToolbarOfClass(int show, int toolbar);
};
