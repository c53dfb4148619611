/*
 * Supplies the three standard planes by name from one table.
 */
#include "model/moRefPlane.h"

IMPLEMENT_DYNAMIC(moRefPlane_c, CObject)

moRefPlane_c* moRefPlane_c::standardPlane(const CString& name) {
    // Built once and shared by all callers, so a returned pointer must not be deleted.
    static moRefPlane_c planes[] = {
        {L"Front", mgPlane_c(mgPoint_c(0, 0, 0), mgVector_c(0, 0, 1))},
        {L"Top", mgPlane_c(mgPoint_c(0, 0, 0), mgVector_c(0, 1, 0))},
        {L"Right", mgPlane_c(mgPoint_c(0, 0, 0), mgVector_c(1, 0, 0))},
    };
    for (moRefPlane_c& p : planes)
        if (p.getName().CompareNoCase(name.GetString()) == 0) return &p;
    return nullptr;
}
