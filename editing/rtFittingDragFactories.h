#pragma once
#include "qmlexport.h"

class moComponent_c;
class moFabricatedRoute_c;
class rouiFittingMoveCustomisation_c;
class sgEntHandle;

// The drag customisation for a fitting of a route being edited: plain,
// bounded (the fitting's lines end at points held elsewhere), electrical or
// ribbon-cable; outside route editing (no route, or its edit flag 0) the
// plain customisation of that case. A new object the caller owns, or null.
QMLAPI rouiFittingMoveCustomisation_c* createFittingRotationCustomisationInEditRoute(moFabricatedRoute_c* route,
                                                                                     moComponent_c* owner,
                                                                                     moComponent_c* dragged,
                                                                                     const sgEntHandle* axis);
QMLAPI rouiFittingMoveCustomisation_c* createFittingTranslationCustomisationInEditRoute(moFabricatedRoute_c* route,
                                                                                        moComponent_c* owner,
                                                                                        moComponent_c* dragged);
