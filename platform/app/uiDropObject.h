#pragma once
#include "afx/CString.h"
#include "geom/mgPoint.h"

#include <functional>
#include <memory>
#include <string>

class mgXform_c;
class moModel_c;
class sgPointHandle;
class uiAssemblyDoc_c;
class uiBaseView_c;
class uiModelDoc_c;

// The application's drop object: a part file dropped into a view, shown as
// a preview at the point it was dropped until it is committed to the route
// or closed. One at a time, held by the application.
class QMLAPI uiDropObject_c {
public:
    ~uiDropObject_c();
    uiDropObject_c(const uiDropObject_c&) = delete;
    uiDropObject_c& operator=(const uiDropObject_c&) = delete;

    // The drop object of the application, or null.
    static uiDropObject_c* get();
    // The view's drop of a part file: the part is read and held by a new
    // drop object of the application (one before it is freed). Logged as
    // "file dropped in view <path>"; null when the file is no part.
    static uiDropObject_c* dropFile(uiBaseView_c* view, const CString& path);
    // Frees the application's drop object.
    static void release();

    // The picked point (view coordinates) and the view; the drop step, which
    // raises the view's document's notification of a dropped file.
    void setPoint(const mgPoint_c& viewPoint, uiBaseView_c* view);
    void drop(uiBaseView_c* view);
    const mgPoint_c& getPoint() const { return m_point; }
    // The dropped part's document and model (owned by the drop object).
    uiModelDoc_c* getDroppedDoc() const { return m_doc.get(); }
    moModel_c* getDroppedModel() const;
    const CString& getPath() const { return m_path; }

    // The part joins the route being edited at the point, at the placement,
    // as an in-line fitting of the route document with its stubs; logged as
    // "fitting dropped answered <n>". 1 when the route took it.
    int commit(uiAssemblyDoc_c* top, const sgPointHandle& point, const mgXform_c& placement);
    // The two closing steps of a drop that is not committed.
    void closeDrop(int);
    void closeView(uiBaseView_c* view);

    // ---- the drop oriented before it is committed ----
    // The view and the screen point (pixels) it is shown at.
    uiBaseView_c* getView() const { return m_view; }
    void setView(uiBaseView_c* view) { m_view = view; }
    int getScreenX() const { return m_screenX; }
    int getScreenY() const { return m_screenY; }
    void setScreenPoint(int x, int y) {
        m_screenX = x;
        m_screenY = y;
    }
    // Shows the part at its current orientation at the screen point:
    // logged as "drop preview <n> at <x> <y>", then "fitting orientation <i>
    // of <count>" (from 1) when the part has orientations at the route sketch
    // point it was dropped on.
    void preview(int x, int y, uiBaseView_c* view);
    // Takes the preview away; logged as "drop preview erased".
    void erasePreview(uiBaseView_c* view);
    // Steps to the next orientation, cyclically: logged as "drop orientation
    // next from key|mouse" (fromKeyboard 1 or 0).
    void nextOrientation(int fromKeyboard);
    int getOrientationIndex() const { return m_orientation; }
    // Commits the part at its current orientation at the route sketch point
    // it was dropped on, in the route edited in the view's document (as
    // commit above). 1 when the route took it.
    int commit();
    // Runs at the start of the commit (a test's way to act while a drop is
    // being committed).
    void setCommitHook(std::function<void()> hook) { m_commitHook = std::move(hook); }

private:
    uiDropObject_c() = default;
    // The route sketch point under the drop in the view's document, and its
    // top document.
    int dropTarget(uiAssemblyDoc_c** top, sgPointHandle* point) const;
    int orientationCount() const;
    std::unique_ptr<uiModelDoc_c> m_doc;
    CString m_path;
    mgPoint_c m_point;
    int m_previews = 0;
    uiBaseView_c* m_view = nullptr;
    int m_screenX = 0;
    int m_screenY = 0;
    int m_orientation = 0;
    std::function<void()> m_commitHook;
};
