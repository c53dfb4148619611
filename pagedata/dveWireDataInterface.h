#pragma once
#include "ui/dlgClosure.h"

#include <algorithm>

class moFabricatedRoute_c;

// The closure of the wire data page (14539): mode 4 reads wires from a
// from-to list (items {0, 1, 2, 3}, flag 1), mode 3 edits wires. The page is
// modeless and keeps the closure after the loader returns, so the closure
// holds its own copy of the item list and frees it.
class dveWireDataInterface_c : public dlgClosure_c {
public:
    dveWireDataInterface_c(int mode, const int* items, int itemCount, moFabricatedRoute_c* route, int flag)
        : m_mode(mode), m_route(route), m_flag(flag) {
        if (items && itemCount > 0) {
            m_items = new int[static_cast<size_t>(itemCount)];
            std::copy(items, items + itemCount, m_items);
        }
    }
    ~dveWireDataInterface_c() override { delete[] m_items; }
    dveWireDataInterface_c(const dveWireDataInterface_c&) = delete;
    dveWireDataInterface_c& operator=(const dveWireDataInterface_c&) = delete;

    int m_mode;
    int* m_items = nullptr;  // owned copy
    moFabricatedRoute_c* m_route;
    int m_flag;
    // Wires may be edited on the page (1 unless a sketch is being edited).
    int m_editable = 1;
};
