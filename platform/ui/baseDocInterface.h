/*
 * Gives a model document's block manager, or null without a document.
 */
#pragma once
#include "ui/uiModelDoc.h"

class baseDocInterface_c {
public:
    static uiBlockMan_c* getBlockMan(uiModelDoc_c* d) { return d ? &d->blockMan() : nullptr; }
};
