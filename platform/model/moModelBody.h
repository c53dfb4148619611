#pragma once
#include "qmlexport.h"

#include <memory>
#include <vector>

class moEdge_c;
class moFace_c;
class moModel_c;
class moRefPlane_c;

// The body of a part as a click picks it: its faces and straight edges, and
// the reference planes the part adds after its three standard ones, all in
// the part's coordinates. A part shows what was given to it here; a part
// without a body has none.
class QMLAPI moModelBody_c {
public:
    moModelBody_c();
    ~moModelBody_c();
    moModelBody_c(const moModelBody_c&) = delete;
    moModelBody_c& operator=(const moModelBody_c&) = delete;

    // The part's body, made on first use; null for a null model.
    static moModelBody_c* of(const moModel_c* model);
    // The part's body when it has one, else null (none is made).
    static moModelBody_c* existingOf(const moModel_c* model);
    static void forget(const moModel_c* model);

    const std::vector<std::shared_ptr<moFace_c>>& getFaces() const { return m_faces; }
    void addFace(std::shared_ptr<moFace_c> face);
    const std::vector<std::shared_ptr<moEdge_c>>& getEdges() const { return m_edges; }
    void addEdge(std::shared_ptr<moEdge_c> edge);
    // Planes the part adds, in feature order (the body owns them).
    const std::vector<std::unique_ptr<moRefPlane_c>>& getAddedPlanes() const { return m_planes; }
    void addPlane(std::unique_ptr<moRefPlane_c> plane);

private:
    std::vector<std::shared_ptr<moFace_c>> m_faces;
    std::vector<std::shared_ptr<moEdge_c>> m_edges;
    std::vector<std::unique_ptr<moRefPlane_c>> m_planes;
};
