#pragma once
#include "sketch/sgEntHandle.h"
#include "sketch/sgPointHandle.h"
#include "ui/uiCommand.h"

#include <memory>

class mgPoint_c;
class uiBaseView_c;
class uoSketch;

// A command on the sketch being edited that the pointer drives: the entity
// under the cursor is highlighted and picked (the document's selection
// filter may refuse it), a press starts a step and a release ends it. A step
// that changes the sketch has its undo object (the command's current one),
// which is pushed when the step ends.
class QMLAPI uiSketchCommand_c : public uiCommand_c {
    DECLARE_DYNAMIC(uiSketchCommand_c)
public:
    // The flag is the host's (the split command's abortive setting).
    uiSketchCommand_c(uoSketch* sketch, uiModelDoc_c* doc, int flag);
    ~uiSketchCommand_c() override;

    uoSketch* getSketch() const { return m_sketch; }
    int getFlag() const { return m_flag; }
    // The segment under the cursor (null when none).
    sgEntHandle* getPickedEntity() const { return m_picked.get(); }
    void setPickedEntity(const sgEntHandle* e);
    // The cursor shown; logged as "cursor <id>" when it changes.
    int getCursorId() const { return m_cursor; }
    void setCursorId(int id, int);
    // The host's pick settings of the command (not used by the stand-in).
    void initSkSelect(int, int, int) {}
    // The nearest point of the sketch within the view's screen tolerance of
    // p: *snap and p become it, answer 1; 0 when there is none.
    int searchSnapPoint(uiBaseView_c* view, mgPoint_c& p, sgPointHandle* snap, int);
    // The pick aperture of the view in model units, times the factor: the
    // host's five pixels at the view's scale (1e-7 without a view).
    static double getScreenToleranceInView(const uiBaseView_c* view, double factor);
    // The point of a line, arc or spline nearest p (*out); 0 for an invalid
    // segment.
    static int getClosestPoint(const sgEntHandle& segment, const mgPoint_c& p, mgPoint_c* out);
    // A segment whose two ends are one point.
    static int isClosed(const sgEntHandle& segment);
    // A filter of sketch picks a running command installs on the
    // document's selection: it answers nonzero for an entity that may not be
    // picked. Null removes it.
    typedef int (*sketchFilter_f)(const sgEntHandle* entity, void* data);
    static void setSketchFilterFn(uiModelDoc_c* doc, sketchFilter_f fn, void* data);
    static sketchFilter_f getSketchFilterFn(uiModelDoc_c* doc);
    // 1 when no filter of the document refuses the entity.
    static int passesSketchFilter(uiModelDoc_c* doc, const sgEntHandle* entity);

    // The step's undo object, owned by the command until the step ends (or
    // someone takes it, setting null). setCurUndoObject does not free the
    // one it replaces.
    uiUndoObject_c* getCurUndoObject() const { return m_curUndo; }
    void setCurUndoObject(uiUndoObject_c* u) { m_curUndo = u; }
    // A sketch undo object of the sketch made current (when there is none).
    virtual uiUndoObject_c* createUndoObject(const CString& name);
    // Pushes the current undo object onto the document's list; 1 when there
    // was one.
    int pushCurUndoObject();

    // ---- pointer hooks ----
    // The segment of the sketch nearest the point within the screen
    // tolerance becomes the picked entity (none: no picked entity); cursor 0.
    virtual void onDynamicHighlight(uiBaseView_c* view, const mgPoint_c& point);
    virtual int onStartDrag(uiBaseView_c* view, const mgPoint_c& point) { return 0; }
    virtual void onEndDrag(uiBaseView_c* view, const mgPoint_c& point) {}

    // The host's pointer at a model point: a press highlights, opens the
    // step (createUndoObject) and starts the drag; the step's undo object
    // is pushed when the press did something, freed otherwise. A release
    // ends the drag and pushes what the step still holds. A command that
    // asked to finish (finishAfterStep) is done then and freed: the caller
    // keeps no pointer past either call.
    int pressAt(uiBaseView_c* view, const mgPoint_c& point);
    void releaseAt(uiBaseView_c* view, const mgPoint_c& point);

protected:
    // Ends the command once the pointer step that runs now has returned.
    void finishAfterStep() { m_finish = 1; }

    // The base command's hand-over at the end: what the step still holds.
    uiUndoObject_c* createUndoObject() override;

private:
    uoSketch* m_sketch;
    int m_flag;
    std::unique_ptr<sgEntHandle> m_picked;
    int m_cursor = 0;
    uiUndoObject_c* m_curUndo = nullptr;
    int m_finish = 0;
};
