#pragma once
#include "afx/CString.h"

#include <string>
#include <vector>

// A parsed electrical component library (electricalLists.xsd, element
// componentLibrary): connectors, splices and clips with their pins.
class QMLAPI ComponentLibDataListStream_c {
public:
    struct item_s {
        CString partNumber, kind, file, description;
        std::vector<CString> pins;
    };
    // 1 when the bytes are a component library; the items replace the old.
    int Read(const std::string& bytes);
    const std::vector<item_s>& items() const { return m_items; }

private:
    std::vector<item_s> m_items;
};
