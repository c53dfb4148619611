#pragma once
#include "qmlexport.h"

// The host's rendering held off for the life of the object (on the stack):
// the same suspension the draw manager counts (uiDocDrawMan_c::
// isRenderingSuspended), without the wait cursor.
class QMLAPI QmlGrSuspendRenderingHelper_c {
public:
    QmlGrSuspendRenderingHelper_c();
    ~QmlGrSuspendRenderingHelper_c();
    QmlGrSuspendRenderingHelper_c(const QmlGrSuspendRenderingHelper_c&) = delete;
    QmlGrSuspendRenderingHelper_c& operator=(const QmlGrSuspendRenderingHelper_c&) = delete;
};
