#pragma once
#include "qmlexport.h"
#include "routeservices/pageMessageLoop.h"

class moFabricatedRoute_c;
class moModel_c;
class sgSketch;
class uiAssemblyDoc_c;
class uiModelDoc_c;
class uiRouteFab_c;
class uoSketch;

// Checks and steps the routing command handlers share.

// The document the commands work on (the host's active recipe document),
// and a document as an assembly (null when it is none).
uiModelDoc_c* activeDocument();
uiAssemblyDoc_c* asAssembly(uiModelDoc_c* doc);

// The sketch in progress of the document, or null; and whether it is edited
// in the context of an assembly.
uoSketch* sketchInProgress(const uiModelDoc_c* doc);
int sketchInAssemContext(const uiModelDoc_c* doc);
// A route assembly whose unique-id property is set is refused (no message).
int hasRouteUniqueId(const moModel_c* model);
// The route model of a route-assembly model, or null.
moFabricatedRoute_c* routeOfModel(const moModel_c* model);
// The active route document of the document (its route controller's); with
// topFallback a document without a controller asks the top document's.
uiRouteFab_c* activeRouteDocument(uiModelDoc_c* doc, int topFallback);
// The top document of the document.
uiAssemblyDoc_c* topDocumentOf(uiModelDoc_c* doc);

// Resolution of the model's unresolved components. askId 0 resolves without
// a question; otherwise the message (style askStyle) is asked and only Yes or
// OK resolves. With rebuild the document's tree and edit rebuild follow a
// resolution that worked. Answers 0 when the user declined (the caller
// stops), 1 otherwise (also when nothing needed resolving or it failed).
int resolveComponents(moModel_c* model, uiModelDoc_c* doc, int askId, unsigned askStyle, int rebuild);
// Whether the model holds unresolved components.
int hasUnresolvedComponents(const moModel_c* model);

// 1 when another open assembly document has a sketch in progress whose
// sketch is this one (a route open elsewhere); 0 for null arguments.
int isRouteOpenInOtherDocument(uiModelDoc_c* doc, const sgSketch* feature);
// The open-elsewhere test over the route of the model.
int isModelRouteOpenElsewhere(uiModelDoc_c* doc, const moModel_c* model);
// The route of the model edited in the document becomes the active route
// document's (a new route document when the document has none).
void activateRouteOf(uiModelDoc_c* doc, moModel_c* model);
