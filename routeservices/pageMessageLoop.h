#pragma once

class uiModelDoc_c;

// Keeps the host's messages flowing while the page of the document with the
// given template id is up; answers 1 when the page has closed (or was
// dismissed as by Escape because the host is quitting, its window was closed
// or no more messages will come).
// *dismissed (when given) becomes 1 when a close of a window dismissed it.
int runPageMessageLoop(uiModelDoc_c* doc, int templateId, int* dismissed = nullptr);
