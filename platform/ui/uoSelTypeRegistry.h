#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

class CObject;
class uiBaseView_c;
class uiModelDoc_c;
class uoSelectedObj_c;

// The selection-type registry: a library that knows a kind of picked
// object registers the selection object the host makes for it.
using uoSelFactory_t = uoSelectedObj_c* (*)(uiModelDoc_c* doc, CObject* object);
// What the kind does when the host highlights a picked object of it (the
// view may be null; the state is the host's).
using uoSelHighlight_t = void (*)(uoSelectedObj_c* picked, uiBaseView_c* view, int state);

class QMLAPI uoSelTypeRegistry_c {
public:
    // Logged as "selection type ID TEXT registered".
    static void registerSelObj(int selType, const CString& visible, uoSelFactory_t make);
    static void unregisterSelObj(int selType);
    // The kind's highlight, run by `highlight` for a picked object of the
    // type; taken out with the type.
    static void registerHighlight(int selType, uoSelHighlight_t highlight);
    static void highlight(uoSelectedObj_c* picked, uiBaseView_c* view, int state);
    // The selection object of a picked object (the caller owns it): the
    // registered kind, else a plain one of that type.
    static uoSelectedObj_c* createSelObj(int selType, uiModelDoc_c* doc, CObject* object);
    // The registered visible text of the type; empty when none.
    static CString visibleString(int selType);
};
