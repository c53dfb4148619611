/*
 * Supplies the CObject runtime class data for the abstract RTObserver.
 */
#include "routing/RTObserver.h"

namespace Quellmarin::Routing::Observers {
IMPLEMENT_DYNAMIC(RTObserver, CObject)
}
