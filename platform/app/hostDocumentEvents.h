#pragma once
#include "afx/CString.h"

#include <string>

class uiModelDoc_c;
struct IDispatch;

// Changes of a document's components and configurations that the host tells
// its event sinks about: 14 a component added or removed (the component, 1
// added or 0 removed), 20 a component renamed (the kind of item, 1 for a
// component, and its new name), 29 the active configuration changed.
class QMLAPI hostDocumentEvents_c {
public:
    // A feature of the document is about to be edited: its sinks get the
    // feature's automation object.
    static constexpr int kFeatureEditPreNotify = 45;
    static void featureEditPreNotify(uiModelDoc_c* doc, IDispatch* feature);
    static void componentAddedOrRemoved(uiModelDoc_c* doc, int added);
    // Renames a component of the document's model; 0 with *why when none has
    // the name or the new one is taken.
    static int renameComponent(uiModelDoc_c* doc, const CString& name, const CString& newName, std::string* why);
    // Makes a configuration of the document's model the active one; a route
    // of the model that has a flattened route of that configuration shows
    // it from then on.
    static int setConfiguration(uiModelDoc_c* doc, const CString& name, std::string* why);
};
