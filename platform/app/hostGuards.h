#pragma once
#include "qmlexport.h"

#include <string>

class uiModelDoc_c;

// Sets a host state of a document that the routing commands' guards read,
// by name, as document files ("hostState") and scripts give it:
//   blockModify        the document's block manager blocks modification
//   block33567, block33568   the block manager blocks that command id
//   viewOnly, shrinkWrap, abbrView, lockWord, editLDR, routeCompWiz
//   libFeatWnd         the host's library feature window is up (not per document)
//   locked, ready, editRefused    the edit-target model's lock, readiness and
//                      edit-refusal answers
//   flattened, electricalCheckFails   of an edited route sub-assembly
//   pretendSketch      1: the document's sketch in progress is the one the
//                      host pretends to edit; 0: none is
//   shrinkWrapSubassembly   1: the document edits a shrink-wrap sub-assembly
//                      in context (the host keeps a document for it)
//   version            the host version that last saved the document (a save
//                      of an older one asks before converting it)
// Answers 1; 0 with *why for an unknown name or a state the document cannot
// take (an edited-route state without an edited route, say).
QMLAPI int setHostGuard(uiModelDoc_c* doc, const std::string& name, int value, std::string* why);
