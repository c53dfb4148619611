#pragma once
#include "afx/CList.h"
#include "afx/CObject.h"

// The host's list of object pointers. It does not own what it holds: the
// caller that filled it frees the objects (deleteAll) when they are its own.
class suObList : public CList<CObject*> {
public:
    explicit suObList(int blockSize = 10) : CList<CObject*>(blockSize) {}
    // Deletes every object and empties the list.
    void deleteAll() {
        while (!IsEmpty()) delete RemoveHead();
    }
};
