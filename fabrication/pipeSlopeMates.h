#pragma once
#include "qmlexport.h"

class moFabricatedRoute_c;
class sgEntHandle;
class uiModelDoc_c;

// The mates that hold the route's component on a route line, re-pointed
// from one line to another when a slope splits and turns the line, and
// back: each mate entity that is the sketch curve `from` of the route
// becomes the sketch curve `to`, and the mate is rebuilt. With
// coincidentOnly only coincident mates move. The route component is the
// one of the document's edited route assembly. Answers how many entities
// moved.
QMLAPI int repointRouteLineMates(uiModelDoc_c* document, moFabricatedRoute_c* route, const sgEntHandle& from,
                                 const sgEntHandle& to, int coincidentOnly);
