#pragma once

class uiModelDoc_c;

// A document closed unsaved (or at quit) takes with it the part files its
// routes made that no open document uses and no saved document names. Call
// it once the document is out of the application's document list.
void removeUnsavedRouteParts(uiModelDoc_c* closing);

// A document read from its file names its component files: those stay
// whatever an unsaved session made of them.
void noteFilesOpenedDocumentNames(uiModelDoc_c* opened);

// The host's session ends: what its documents named keeps nothing in the
// next one, which knows only the files it reads and writes itself.
void forgetFilesDocumentsNamed();
