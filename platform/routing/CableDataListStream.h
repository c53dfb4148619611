#pragma once
#include "afx/CString.h"
#include "routing/StdCableData.h"

#include <string>
#include <vector>

// The most conductors a ribbon cable (and a route made of one) holds.
constexpr int kMaxRibbonConductors = 1000;

// A parsed cable and wire library (electricalLists.xsd, element
// cableWireLibrary): wires and multi-core cables with their sizes.
class QMLAPI CableDataListStream_c {
public:
    struct core_s {
        CString id, gauge, colour;
        double diameter = 0.0;  // metres
    };
    struct item_s {
        bool isCable = false;
        CString name, gauge, colour;
        double diameter = 0.0;    // metres
        double bendRadius = 0.0;  // metres, 0 when unset
        std::vector<core_s> cores;
    };
    // A standard cable: a wire of the library cut to a length.
    struct standard_s {
        int kind = 0;  // 1 a cable of the library, 2 a wire
        CString name, partNumber, wire;
        double length = 0.0;  // metres
    };
    // A flat ribbon cable: conductors side by side at the pitch.
    struct ribbon_s {
        CString name, partNumber, gauge, colour;
        int ways = 0;                                      // 0: not given
        double pitch = 0.0, width = 0.0, thickness = 0.0;  // metres
        double bendRadius = 0.0;                           // metres, 0 when unset
    };
    // 1 when the bytes are a cable and wire library; the items replace the old.
    int Read(const std::string& bytes);
    const std::vector<item_s>& items() const { return m_items; }
    const std::vector<standard_s>& standardCables() const { return m_standard; }
    // Fills the data of the standard cable of that name, its diameter the
    // outside diameter of its wire; 0 (nothing filled) when the library has
    // no such cable, or its wire is missing or has no diameter.
    int getStandardCable(const CString& name, StdCableData_c* out) const;
    const std::vector<ribbon_s>& ribbonCables() const { return m_ribbons; }
    // The ribbon cable of that name: 1 and *out filled, 0 (nothing filled)
    // when the library has none or its width or thickness is missing.
    int getRibbonCable(const CString& name, ribbon_s* out) const;

private:
    std::vector<item_s> m_items;
    std::vector<standard_s> m_standard;
    std::vector<ribbon_s> m_ribbons;
};
