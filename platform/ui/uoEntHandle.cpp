/*
 * Holds its own clone of a sketch handle; sgEntHandle must be complete here for the unique_ptr to
 * delete it.
 */
#include "ui/uoEntHandle.h"
#include "sketch/sgEntHandle.h"

IMPLEMENT_DYNAMIC(uoEntHandle, CObject)

uoEntHandle::uoEntHandle() = default;
uoEntHandle::uoEntHandle(const sgEntHandle& h) : m_ent(h.clone()) {}
uoEntHandle::~uoEntHandle() = default;
