#pragma once
#include "qmlexport.h"

class uiModelDoc_c;

// What the host's post-processing of a feature edit was given, per
// document: how often it ran and the flags of its last run. The flags are
// the host's; the record keeps them as given.
class QMLAPI uiFeatureEditRecord_c {
public:
    static void record(const uiModelDoc_c* doc, unsigned flags);
    static int postProcesses(const uiModelDoc_c* doc);
    static unsigned lastFlags(const uiModelDoc_c* doc);
    // The document goes: so does its record.
    static void forget(const uiModelDoc_c* doc);
};
