#pragma once

class moFabricatedRoute_c;
class moModel_c;

// The assembly that holds a route's parts: its route sub-assembly in the
// plant, or the top document's own assembly when the route assembly is
// opened as a document of its own. Null when neither holds the route.
moModel_c* routeAssemblyModelOf(const moFabricatedRoute_c* route);
