/*
 * Remembers one sketch pointer for each route assembly, in a record kept beside the model. The
 * route owns the sketch, so the pointer is good only while that sketch lives; storing again
 * replaces it, and storing null clears it.
 */
#include "model/moRouteAssemblySketch.h"
#include "model/perOwner.h"

namespace {
struct storedSketch_s {
    sgSketch* sketch = nullptr;  // not owned: the route's own sketch
};
using stored_t = perOwner_c<moModel_c, storedSketch_s>;
}  // namespace

void moStoreRouteAssemblySketch(const moModel_c* routeAssembly, sgSketch* sketch) {
    if (storedSketch_s* s = stored_t::of(routeAssembly, [] { return new storedSketch_s; })) s->sketch = sketch;
}

sgSketch* moStoredRouteAssemblySketch(const moModel_c* routeAssembly) {
    storedSketch_s* s = stored_t::of(routeAssembly, [] { return new storedSketch_s; });
    return s ? s->sketch : nullptr;
}

void moForgetRouteAssemblySketch(const moModel_c* routeAssembly) {
    stored_t::forget(routeAssembly);
}
