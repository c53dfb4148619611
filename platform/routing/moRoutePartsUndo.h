#pragma once
#include <cstdint>
#include <utility>
#include <vector>

class moFabricatedRoute_c;
class moModel_c;

// The route's pipe and tube parts as a sketch step notes them: the
// component of each pipe and tube record (the record itself when it has
// none) with its serial, so that a part freed since is not taken for a new
// one made where it was.
struct routePartNote_s {
    const void* key = nullptr;
    std::uint64_t serial = 0;
    // The record itself and the segments (type, index) it lay on: several
    // tube records may share one part (a harness's cable), and a rebuild
    // adds records to a part that was there.
    const void* record = nullptr;
    std::vector<std::pair<int, int>> segments;
};
using routePartNotes_t = std::vector<routePartNote_s>;

routePartNotes_t noteRouteParts(const moFabricatedRoute_c& route);

// The route's parts back to the noted ones, as an undo of a sketch step must
// leave them: a pipe or tube record whose part was not noted (a rebuild
// since the step made it) leaves the route, its component its assembly and
// the folders of that assembly and of `top` that list it; one an earlier
// undo took out whose part was noted (the redo of that undo) comes back.
// Where a rebuild freed a noted part, a part made since whose lines the
// sketch still holds stays in its place (what was there cannot come back);
// one on lines the undo took away goes all the same. A tube record made
// since on a noted part that others share goes alone when the undo took its
// lines away: the part stays for the records noted with it. What the
// route's undos took out is held for it until the route goes.
void putRoutePartsBack(moFabricatedRoute_c& route, const routePartNotes_t& was, moModel_c* top);

// Frees what undos took out of the route: the route is going.
void forgetRoutePartsTakenOut(const moFabricatedRoute_c* route);
