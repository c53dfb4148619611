#include "app/QmlConduvia.h"

// Out of line so that the interface's table lives in the host.
QmlConduvia_c::~QmlConduvia_c() = default;
