#pragma once
#include "qmlexport.h"

#include <map>
#include <utility>
#include <vector>

class sgSketch;
class moFabricatedRoute_c;

// The temporary graphics of a route sketch: tubes of one radius and colour
// drawn along the sketch's segments, shared by use count. Made by
// moRouteDispatcherUtility_c::createSegmentInfo; freed when the last use is
// released. Creation and removal are logged ("segment graphics created
// radius <r> segments <n> colour 0x<c>", "segment graphics removed").
class QMLAPI moSolidSegmentInfo_c {
public:
    moSolidSegmentInfo_c(const sgSketch* sketch, double radius, unsigned long colour);
    moSolidSegmentInfo_c(const moSolidSegmentInfo_c&) = delete;
    moSolidSegmentInfo_c& operator=(const moSolidSegmentInfo_c&) = delete;

    // One more use.
    void addRef() { ++m_uses; }
    // One use less; the last frees the graphics.
    void release();
    int useCount() const { return m_uses; }
    double getRadius() const { return m_radius; }
    unsigned long getColour() const { return m_colour; }
    // Number of segments (lines, arcs, splines) the tubes were drawn along.
    int getSegmentCount() const { return m_segments; }
    // Graphics alive now in the process (for tests of their lifetime).
    static int liveCount();
    // The display data of one segment (type, index), made with the
    // graphics' colour when it has none yet: its colour.
    unsigned long getSegmentColour(int type, int index);
    // Overrides the segment's colour; answers the colour its data held
    // before. Logged as "segment colour <type>:<index> 0x<colour>".
    unsigned long overrideColour(int type, int index, unsigned long colour);
    // Spheres drawn with the graphics, each at a point of the sketch (a
    // route's splices while the route is not edited).
    struct sphere_s {
        int point;
        double radius;
        unsigned long colour;
    };
    void addSphere(int point, double radius, unsigned long colour) { m_spheres.push_back({point, radius, colour}); }
    const std::vector<sphere_s>& getSpheres() const { return m_spheres; }

private:
    ~moSolidSegmentInfo_c();
    int m_uses = 1;
    double m_radius;
    unsigned long m_colour;
    int m_segments;
    std::map<std::pair<int, int>, unsigned long> m_segmentColours;
    std::vector<sphere_s> m_spheres;
};
