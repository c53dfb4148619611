#pragma once
// The olets of a route as its route assembly document holds them, beside
// the in-line fittings they are written among (each is written there as a
// fitting at its sketch point):
//   "olets": [{"component": NAME, "point": I, "line": L}...]
// "line" is the route line the olet sits on, by index; an olet on no line
// has none; "suppressed": 1 marks an olet whose updates the route holds
// back. A document without the key opens as before: its fittings are
// plain in-line fittings.
#include <nlohmann/json_fwd.hpp>
#include <string>

class moComponent_c;
class moFabRouteInLineFittingRef_c;
class moFabricatedRoute_c;
class moModel_c;
class sgPointHandle;

// Adds the route's olets (their component, point and run line) to the
// document object of owner, the route's assembly; nothing for a route
// without olets. An olet that is a component of the assembly above is left
// out: the document names it only by its reference there.
void oletDocumentDataToJson(moFabricatedRoute_c& route, const moModel_c* owner, nlohmann::ordered_json& doc);
// Makes the in-line fittings read at those points olets again, on their
// lines; false with the reason on bad data, and then the route is left as
// it was.
bool readOletDocumentData(const nlohmann::json& doc, moFabricatedRoute_c* route, std::string* why);
// The in-line fitting that the assembly above resolves for a route that
// names its component at a point: an olet when its part is one (on the
// route line its route point lies on), else a plain in-line fitting.
moFabRouteInLineFittingRef_c* newParentFittingRef(moFabricatedRoute_c* route, moComponent_c* comp,
                                                  const sgPointHandle& at);
