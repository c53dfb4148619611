#pragma once
#include "geom/mgXform.h"
#include "ui/uiUndoObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class moComponent_c;
class moFabricatedRoute_c;
class moFabRoutePipeRef_c;
class moFabRouteTubeRef_c;
class moFtrFolder_c;
class moModel_c;
class skUndoObject;
class sgSketch;
class sgSketchSnapshot_c;
class uiModelDoc_c;

// The undo step of one component drag of the move tools: the route sketch
// as it was (with the route's fitting records), the placements of the
// components of the models the drag could move, and what those models
// held: the rebuild that ends a drag may add parts (components, the route's
// pipe and tube records, feature folders and their members) and custom
// properties, which the undo takes away again (and its redo puts back).
// The route's update at the drag's end also writes the route's electrical
// streams (its segment list follows the route's lines) into the document's
// storage: the step keeps those of the routes it moves, as they were.
class QMLAPI uiComponentMoveUndoObject_c : public uiUndoObject_c {
    DECLARE_DYNAMIC(uiComponentMoveUndoObject_c)
public:
    // sketch may be null; the models' components are remembered.
    uiComponentMoveUndoObject_c(uiModelDoc_c* doc, sgSketch* sketch, const std::vector<moModel_c*>& models);
    ~uiComponentMoveUndoObject_c() override;
    int undo() override;
    // Made again by putting back the placements and sketch its undo found.
    int redo() override { return undo(); }
    int isRedoSupported() const override { return 1; }
    uiUndoObject_c* makeCounterpart() override;
    // Whether the drag changed anything it would undo: a component placed
    // elsewhere or the sketch changed. The streams a route's update wrote
    // again for the same route are no change of the designer's.
    int changedAnything() const;
    // At the drag's end: the streams the drag left alone need no keeping.
    void forgetUnchangedStreams();
    // Puts every placement the step holds back bit for bit: a drag that
    // changed nothing within the tolerance (a full turn) still leaves its
    // rounding in the transforms, which a save would write. The routes'
    // streams its update wrote go back as they were too.
    void putBackPlacements();
    // While the drag runs, a component the rebuild at its end deletes from
    // one of the models is kept by the step, out of its model, instead of
    // being freed: the undo puts it back. Nested steps: the newest keeps.
    void startKeepingDeleted();
    void stopKeepingDeleted();
    // Takes the component, already out of its model, when a step that runs
    // keeps what its models lose; false when it is to be freed.
    static bool keepDeleted(moComponent_c* comp, moModel_c* owner);
    // Notes what a pipe record the route is about to free held, so that the
    // undo can put a record like it back.
    static void notePipeRemoved(const moFabricatedRoute_c* route, const moFabRoutePipeRef_c* pipe);

private:
    // What a model held: its components in order and its custom properties.
    struct contents_s {
        moModel_c* model;
        std::vector<moComponent_c*> components;
        // Each noted component's serial: a component freed since whose place
        // a new one took is not the noted one.
        std::vector<std::uint64_t> serials;
        std::map<std::wstring, std::wstring> values, names;
        std::vector<std::pair<moFtrFolder_c*, std::vector<moComponent_c*>>> folders;
        std::vector<moFabRoutePipeRef_c*> pipes;
        std::vector<moFabRouteTubeRef_c*> tubes;
        // The custom properties of the part each of a route's components
        // shows: the route's update after a move writes each pipe's length
        // into its part (which it may make anew).
        struct partValues_s {
            moComponent_c* comp;
            std::uint64_t serial;
            std::map<std::wstring, std::wstring> values, names;
            // Each configuration's own properties, by configuration name.
            std::vector<std::pair<CString, std::map<std::wstring, std::wstring>>> configurations;
            // The path a tube or sloped pipe part is drawn along.
            std::vector<mgPoint_c> centreLine;
        };
        std::vector<partValues_s> parts;
    };
    // What an undo or redo took out of the models, shared by a step and its
    // counterpart; freed with the last of them while still out.
    struct takenOut_s {
        std::vector<moComponent_c*> components;
        std::vector<moFtrFolder_c*> folders;
        std::vector<moFabRoutePipeRef_c*> pipes;
        std::vector<moFabRouteTubeRef_c*> tubes;
        // The storage streams of the routes below each component taken out
        // (a harness, or an assembly holding one), by their place below it.
        std::map<moComponent_c*, std::map<std::wstring, std::string>> streams;
        ~takenOut_s();
    };
    static contents_s contentsOf(moModel_c* m);
    void putBackContents();
    // The streams of each route of the models in the document's storage,
    // by the route's node.
    void noteStreams();
    void putBackStreams();
    // The document whose storage holds the routes' streams; null when none.
    uiModelDoc_c* m_doc = nullptr;
    skUndoObject* m_sketch = nullptr;
    sgSketchSnapshot_c* m_watch = nullptr;
    std::vector<moModel_c*> m_models;
    // Where each component sits, and the reference name it shows with
    // whether the designer may edit it (a re-use drop names the route it
    // copies).
    struct placement_s {
        moComponent_c* comp;
        std::uint64_t serial;
        mgXform_c at;
        CString reference;
        int referenceEditable;
    };
    std::vector<placement_s> m_placements;
    // Calls f(component, its placement) for each held component still in
    // its model (the rebuild at the end of a drag may have replaced some);
    // stops at the first call that answers true, and answers whether one did.
    template <class F> bool forEachPlaced(F f) const;
    std::vector<contents_s> m_contents;
    // Each route node's own streams, by their name within the node.
    std::map<std::wstring, std::map<std::wstring, std::string>> m_streams;
    std::shared_ptr<takenOut_s> m_takenOut = std::make_shared<takenOut_s>();
    uiComponentMoveUndoObject_c* m_outerKeeper = nullptr;
    // Pipe records freed during the step, each with the record made like it
    // (held in m_takenOut until the undo puts it back).
    std::map<const moFabRoutePipeRef_c*, moFabRoutePipeRef_c*> m_pipeStandIns;
    bool m_keeping = false;
    bool m_keptAny = false;
};
