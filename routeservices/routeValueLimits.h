#pragma once

// The largest length a route value may take (a diameter, a bend radius, a
// length, a distance to a surface), in metres. No plant has a pipe, a bend
// or a leg of a kilometre: a value past it is a slip of the keyboard, and
// the route would place its geometry where no document could keep it.
constexpr double kLargestRouteLength = 1000.0;

