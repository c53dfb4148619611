/*
 * Owns the items highlighted along with a selection and deletes them with it.
 */
#include "ui/uoSelHighlighted.h"

IMPLEMENT_DYNAMIC(uoSelHighlighted_c, uoSelectedObj_c)

uoSelHighlighted_c::~uoSelHighlighted_c() {
    for (auto* item : m_items) delete item;
}

void uoSelHighlighted_c::addAdditionalItem(uoSelectedObj_c* item) {
    if (item) m_items.push_back(item);
}
