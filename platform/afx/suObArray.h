#pragma once
#include "afx/CArray.h"
#include "afx/CObject.h"

#include <cstddef>

// The host's array of object pointers, in order. It does not own what it
// holds unless its user says so.
class suObArray : public CArray<CObject*> {
public:
    // Index of the object, -1 when absent.
    int find(const CObject* o) const {
        for (int i = 0; i < GetSize(); ++i)
            if (GetAt(i) == o) return i;
        return -1;
    }
    // Removes the object (its first place); with deleteIt also deletes it.
    // Answers 1 when it was held.
    int remove(CObject* o, int deleteIt) {
        int i = find(o);
        if (i < 0) return 0;
        RemoveAt(i);
        if (deleteIt) delete o;
        return 1;
    }
};
