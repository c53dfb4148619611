/*
 * Finds each model's body through perOwner_c, where only of() supplies a factory, and appends
 * geometry to it. The add calls drop null pointers, so readers of the three lists meet no null
 * entry.
 */
#include "model/moModelBody.h"
#include "model/moEdge.h"
#include "model/moFace.h"
#include "model/moModel.h"
#include "model/moRefPlane.h"
#include "model/perOwner.h"

namespace {
using bodies_t = perOwner_c<moModel_c, moModelBody_c>;
}  // namespace

moModelBody_c::moModelBody_c() = default;
// Defined here because destroying the plane list needs the complete moRefPlane_c, which the header
// only declares.
moModelBody_c::~moModelBody_c() = default;

moModelBody_c* moModelBody_c::of(const moModel_c* model) {
    return bodies_t::of(model, [] { return new moModelBody_c(); });
}

moModelBody_c* moModelBody_c::existingOf(const moModel_c* model) {
    return bodies_t::find(model);
}

void moModelBody_c::forget(const moModel_c* model) {
    bodies_t::forget(model);
}

void moModelBody_c::addFace(std::shared_ptr<moFace_c> face) {
    if (face) m_faces.push_back(std::move(face));
}

void moModelBody_c::addEdge(std::shared_ptr<moEdge_c> edge) {
    if (edge) m_edges.push_back(std::move(edge));
}

void moModelBody_c::addPlane(std::unique_ptr<moRefPlane_c> plane) {
    if (plane) m_planes.push_back(std::move(plane));
}
