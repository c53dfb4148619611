#pragma once
#include "ui/uoSelectedObj.h"

#include <memory>
#include <vector>

// A selected item drawn in a special highlight colour (an index of the
// host's colour table, 0 for the ordinary highlight), with further items
// highlighted along with it (owned).
class QMLAPI uoSelHighlighted_c : public uoSelectedObj_c {
    DECLARE_DYNAMIC(uoSelHighlighted_c)
public:
    using uoSelectedObj_c::uoSelectedObj_c;
    ~uoSelHighlighted_c() override;

    int getHighLightColor() const { return m_colour; }
    void setSpecialHighLightData(int colourIndex) { m_colour = colourIndex; }
    // Takes ownership of the item.
    void addAdditionalItem(uoSelectedObj_c* item);
    const std::vector<uoSelectedObj_c*>& getAdditionalItems() const { return m_items; }

private:
    int m_colour = 0;
    std::vector<uoSelectedObj_c*> m_items;
};
