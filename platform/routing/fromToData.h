#pragma once
#include "afx/CArray.h"
#include "afx/CString.h"

#include <cstddef>
#include <vector>

// One wire of an electrical route's from-to list: its two ends (connector
// reference and pin), what it is made of, and where the route takes it.
class QMLAPI fromToData_c {
public:
    CString wireName;  // "W1"
    CString fromRef;   // connector reference of the first end, "J1"
    CString fromPin;   // pin of that connector, "3"
    CString toRef;
    CString toPin;
    CString cableName;      // library wire or cable name
    CString gauge;          // "20 AWG", "0.5 mm2"; empty when given by diameter
    double diameter = 0.0;  // outside diameter, metres
    CString colour;

    // Set when the route's wires are routed: the route segments the wire
    // runs through, from its first end, and its length along them (metres).
    // Unrouted wires keep an empty path and length 0.
    std::vector<unsigned> segments;
    double length = 0.0;
    int isRouted() const { return segments.empty() ? 0 : 1; }
};

// The route model's wire list: pointers to from-to entries.
using fromToWireList_t = CArray<fromToData_c*>;
