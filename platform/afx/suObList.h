#pragma once
#include "afx/CList.h"
#include "afx/CObject.h"

#include <algorithm>
#include <vector>

// The host's list of object pointers. It does not own what it holds: the
// caller that filled it frees the objects (deleteAll) when they are its own.
class suObList : public CList<CObject*> {
public:
    explicit suObList(int blockSize = 10) : CList<CObject*>(blockSize) {}
    // Deletes every object and empties the list.
    void deleteAll() {
        while (!IsEmpty()) delete RemoveHead();
    }
    // Orders the list by a predicate that answers nonzero when its first
    // object goes before its second; objects the predicate does not order
    // keep their order.
    void sort(int (*before)(const CObject*, const CObject*)) {
        std::vector<CObject*> v;
        for (POSITION p = GetHeadPosition(); p;) v.push_back(GetNext(p));
        std::stable_sort(v.begin(), v.end(), [before](CObject* a, CObject* b) { return before(a, b) != 0; });
        RemoveAll();
        for (CObject* o : v) AddTail(o);
    }
};
