/*
 * Notes a model's feature folders on construction and rebuilds them in restore. It keeps pointers
 * to the components and segments, not copies, so these must still exist when restore runs.
 */
#include "fabrication/spoolFolderSnapshot.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRoutingSpoolFolder.h"

#include <algorithm>

spoolFolderSnapshot_c::spoolFolderSnapshot_c(moModel_c* model) : m_model(model) {
    if (!model) return;
    for (moFtrFolder_c* f : model->getFeatureFolders()) {
        folder_s s;
        s.folder = f;
        s.name = f->getName();
        s.members = f->getIncludedComponents();
        if (f->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c))) {
            auto* sf = static_cast<moRoutingSpoolFolder_c*>(f);
            s.spool = true;
            s.spoolComponents = sf->getSpoolComponents();
            s.adjoining = sf->getAdjoiningComponents();
            s.segments = sf->getSegments();
            s.color = sf->getColor();
            s.adjoiningColor = sf->getAdjoiningColor();
        }
        m_folders.push_back(s);
    }
}

void spoolFolderSnapshot_c::restore() {
    if (!m_model) return;
    // Folders made since go; the ones that went come back as new objects.
    std::vector<moFtrFolder_c*> now = m_model->getFeatureFolders();
    // All folders are taken out first, so that adding them back below sets the saved order.
    for (moFtrFolder_c* f : now) m_model->takeFeatureFolder(f);
    for (moFtrFolder_c* f : now)
        if (std::none_of(m_folders.begin(), m_folders.end(), [&](const folder_s& s) { return s.folder == f; }))
            delete f;
    for (folder_s& s : m_folders) {
        const bool alive = std::find(now.begin(), now.end(), s.folder) != now.end();
        // The new object replaces the old pointer in the snapshot, so a later restore finds the
        // folder that is live by then.
        if (!alive) s.folder = s.spool ? new moRoutingSpoolFolder_c(s.name) : new moFtrFolder_c(s.name);
        moFtrFolder_c* f = s.folder;
        f->setName(s.name);
        // A copy of the list, since removeComponent changes the folder's members during the loop.
        // Emptying the folder first also brings the members back in their saved order.
        const std::vector<moComponent_c*> old = f->getIncludedComponents();
        for (moComponent_c* c : old) f->removeComponent(c);
        for (moComponent_c* c : s.members) {
            f->moveToEndTag(c);
            c->setSpoolReference(s.spool ? s.name : CString());
        }
        if (s.spool) {
            auto* sf = static_cast<moRoutingSpoolFolder_c*>(f);
            sf->setSpoolComponents(s.spoolComponents);
            sf->setAdjoiningComponents(s.adjoining);
            sf->setSegments(s.segments);
            sf->setColor(s.color);
            sf->setAdjoiningColor(s.adjoiningColor);
        }
        m_model->addFeatureFolder(f);
    }
}
