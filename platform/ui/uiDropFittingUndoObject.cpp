#include "ui/uiDropFittingUndoObject.h"
#include "app/QmlVisualState.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "sketch/sgSketch.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(uiDropFittingUndoObject_c, skUndoObject)

struct uiDropFittingUndoObject_c::held_s {
    moComponent_c* comp = nullptr;
    bool out = false;                     // taken out of its model: owned here
    std::vector<moFtrFolder_c*> folders;  // that listed it when taken out
    // The model's components when it was taken out: put back, it takes its
    // place among them again (a deleted splice sat before the parts a
    // rebuild made after it).
    std::vector<moComponent_c*> order;
    ~held_s() {
        if (out) delete comp;
    }
};

uiDropFittingUndoObject_c::uiDropFittingUndoObject_c(uiModelDoc_c* doc, sgSketch* sketch, moModel_c* model,
                                                     const CString& name)
    : skUndoObject(doc, sketch, name, 0, nullptr, 1), m_model(model) {
    holdFolders();
}

uiDropFittingUndoObject_c::~uiDropFittingUndoObject_c() = default;

void uiDropFittingUndoObject_c::holdFolders() {
    if (moModel_c* own = getDocument() ? getDocument()->getModel() : nullptr)
        m_folders = std::make_unique<QmlVisualSnapshot_c>(own);
}

// The sketch step has just put the route's properties back, those deleted
// since as new objects with their ids: a spool folder, which holds its
// segments by id, finds them again.
void uiDropFittingUndoObject_c::restoreFolders() {
    if (!m_folders || m_folders->sameAsNow()) return;
    m_folders->undo();
    uiBrowserMgr_c::buildTree(getDocument(), nullptr, 0, 0, true);
}

void uiDropFittingUndoObject_c::setDropped(moComponent_c* comp, moModel_c* model) {
    if (model) m_model = model;
    m_held = std::make_shared<held_s>();
    m_held->comp = comp;
}

uiUndoObject_c* uiDropFittingUndoObject_c::makeCounterpart() {
    auto* c = new uiDropFittingUndoObject_c(getDocument(), getSketch(), m_model, getName());
    c->holdCopyOfSketch();
    c->m_held = m_held;
    c->m_putsBack = !m_putsBack;
    return c;
}

uiDropFittingUndoObject_c* uiDropFittingUndoObject_c::removalOf(uiModelDoc_c* doc, sgSketch* sketch, moModel_c* model,
                                                                moComponent_c* comp, const CString& name) {
    auto* c = new uiDropFittingUndoObject_c(doc, sketch, model, name);
    c->holdCopyOfSketch();
    c->setDropped(comp);
    return c;
}

int uiDropFittingUndoObject_c::undo() {
    // The fitting records go back first: none of them names a component
    // that is about to be taken out.
    int done = skUndoObject::undo();
    moComponent_c* c = m_held ? m_held->comp : nullptr;
    if (!m_model || !c) return done;
    if (m_putsBack) {
        if (!m_held->out) return done;
        m_model->addComponent(c);
        m_model->setFeatureOrder(m_held->order);
        m_held->out = false;
        hostLogLine("component restored " + toUtf8(c->name().str()));
        // Only a folder its models still hold files it again: a rebuild
        // since the undo may have freed one that listed it.
        moModel_c* own = getDocument() ? getDocument()->getModel() : nullptr;
        for (moFtrFolder_c* f : m_held->folders)
            for (moModel_c* m : {m_model, own == m_model ? nullptr : own})
                if (m && std::ranges::find(m->getFeatureFolders(), f) != m->getFeatureFolders().end()) {
                    f->moveToEndTag(c);
                    break;
                }
        m_held->folders.clear();
        restoreFolders();
        return done;
    }
    if (m_held->out) return done;
    std::vector<moComponent_c*> order = m_model->getComponents();
    if (!m_model->removeComponent(c)) return done;
    m_held->out = true;
    m_held->order = std::move(order);
    // Folders of its model (route parts) and of the document (a spool) that
    // filed it let it go too.
    moModel_c* own = getDocument() ? getDocument()->getModel() : nullptr;
    for (moModel_c* m : {m_model, own == m_model ? nullptr : own})
        if (m)
            for (moFtrFolder_c* f : m->getFeatureFolders()) {
                const auto& in = f->getIncludedComponents();
                if (std::find(in.begin(), in.end(), c) == in.end()) continue;
                f->removeComponent(c);
                m_held->folders.push_back(f);
            }
    hostLogLine("component removed " + toUtf8(c->name().str()));
    restoreFolders();
    // A folder the drop made is gone again: its redo brings it back whole.
    std::erase_if(m_held->folders, [&](const moFtrFolder_c* f) {
        for (moModel_c* m : {m_model, own})
            if (m) {
                const auto& live = m->getFeatureFolders();
                if (std::find(live.begin(), live.end(), f) != live.end()) return false;
            }
        return true;
    });
    return done;
}
