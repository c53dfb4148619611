#pragma once
#include "afx/CString.h"

#include <string>
#include <vector>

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
    // 1 when the bytes are a cable and wire library; the items replace the old.
    int Read(const std::string& bytes);
    const std::vector<item_s>& items() const { return m_items; }

private:
    std::vector<item_s> m_items;
};
