#pragma once

// The largest length a route value may take (a diameter, a bend radius, a
// length, a distance to a surface), in metres. No plant has a pipe, a bend
// or a leg of a kilometre: a value past it is a slip of the keyboard, and
// the route would place its geometry where no document could keep it.
constexpr double kLargestRouteLength = 1000.0;

// The shortest pipe a route makes, in metres: a piece under a millimetre is
// a sliver no one cuts. A fitting's port short of a bend, a part or the end
// of its run leaves at least this much pipe before it, or none.
constexpr double kShortestPipe = 0.001;
