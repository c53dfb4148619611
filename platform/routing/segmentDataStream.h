#pragma once
#include "afx/CString.h"

#include <string>
#include <vector>

class moPropertySketchMap_c;
class XMLFile_c;
struct ISAXXMLReader;

// The segment list of a route: each route segment with its length
// (millimetres), its outside diameter when it has one, the wires in it and
// the splices that sit on it.
// Layout: electricalLists.xsd, element segmentList.
class QMLAPI segmentDataStream_c {
public:
    struct segment_s {
        unsigned id = 0;
        double length = 0.0;    // metres
        double diameter = 0.0;  // metres, 0 when unset
        std::vector<CString> wires;
        std::vector<CString> splices;
    };
    explicit segmentDataStream_c(ISAXXMLReader* reader = nullptr) {}
    // Gathers the segments of the map's route and the routed wires in each.
    void populateFromPropMap(const moPropertySketchMap_c* map);
    // How often the gathering looked at a wire of a segment, since the
    // process started: the work of the lists, which must not grow faster
    // than the wires.
    static unsigned long wireVisits();
    // Names a splice on a gathered segment; 0 when the list has no such segment.
    int addSplice(unsigned segmentId, const CString& name);
    int Write(XMLFile_c& file) const;
    // Reads a segment list document; 1 when the bytes are one.
    int Read(const std::string& bytes);
    // Gives the segments' diameters to the properties of their entities.
    void writeToPropertyMap(moPropertySketchMap_c* map) const;
    const std::vector<segment_s>& segments() const { return m_segments; }

private:
    std::vector<segment_s> m_segments;
};
