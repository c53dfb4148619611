#pragma once
#include "qmlexport.h"

class moFabricatedRoute_c;
class sgSketch;

// The route whose route sketch this is, or null (a sketch of anything else,
// or none).
QMLAPI moFabricatedRoute_c* moRouteOfSketch(const sgSketch* sketch);
