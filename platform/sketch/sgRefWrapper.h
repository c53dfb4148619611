#pragma once
class CObject;

// A reference that an external sketch entity was brought in by: the
// component it was picked through (null for geometry of the assembly
// itself) and the referenced object (a component's reference axis, say).
struct sgRefWrapper_s {
    CObject* component = nullptr;
    CObject* object = nullptr;
};
