#pragma once
// Points set one by one outside a drag (a stub laid again from a connection
// point): the entity is readied first, and each point set is listed so that
// the next drag clean-up checks the relations on it with the drag's own.
#include "qmlexport.h"

class sgEntHandle;
class sgSketch;

// Readies (1) or lets go (0) a live entity; answers 1 when it is live.
QMLAPI int sgPrepareEntity(const sgEntHandle& entity, int on);
QMLAPI int sgIsEntityPrepared(const sgEntHandle& entity);
// Lists a live point as set for the next drag clean-up; answers 1 when live.
QMLAPI int sgAppendMovedPoint(const sgEntHandle& point);
// The points listed and not yet taken by a clean-up.
QMLAPI int sgMovedPointCount(const sgSketch& sketch);
// All the points the drag clean-ups have taken.
QMLAPI int sgMovedPointsTaken(const sgSketch& sketch);
