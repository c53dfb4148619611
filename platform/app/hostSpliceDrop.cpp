/*
 * Turns a part dropped on the screen into a splice on the edited route. The drop position becomes
 * a ray through the model, the route sketch point nearest to it is selected in the top document,
 * and the route document's splice command runs with the part's path. The answer is 0 when that
 * command succeeds, else 1.
 */
#include "app/hostSpliceDrop.h"
#include "log/hostLog.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSketch.h"
#include "ui/uiBaseView.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelSketchPoint.h"

#include <string>

namespace {
int dropAnswer(const CPoint& screen, int answer) {
    hostLogLine("part dropped at " + std::to_string(screen.x) + " " + std::to_string(screen.y) + " answered " +
                std::to_string(answer));
    return answer;
}
}  // namespace

int hostDropPartAtScreenPoint(uiBaseView_c* view, void* part, const CPoint& screen, void*, const CString&,
                              const CString& text) {
    uiModelDoc_c* doc = view ? view->GetDocument() : nullptr;
    auto* top = doc && doc->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)) ? static_cast<uiAssemblyDoc_c*>(doc) : nullptr;
    uiAssemblyDoc_c* route = top ? top->getActiveRoute() : nullptr;
    // The route edited is the route assembly the top document edits in.
    moModel_c* routeAsm = route ? top->getEditTargetModel() : nullptr;
    moFabricatedRoute_c* model = routeOfModel(routeAsm);
    sgSketch* sk = model ? model->getRouteSketch() : nullptr;
    auto* partModel = static_cast<moModel_c*>(part);
    if (!sk || !partModel || partModel->pathName().IsEmpty()) return dropAnswer(screen, 1);
    mgPoint_c rayPoint;
    mgVector_c rayDir;
    double depth = 0.0;
    view->mapScreenPtToModelData(screen, rayPoint, rayDir, depth);
    const mgUnitVector_c dir(rayDir);
    // The nearest route point to the ray, within three pixels.
    const double tol = 3.0 / view->getScale();
    int best = -1;
    // Starting at the tolerance makes it the cutoff: at a scale of 1000 it is 0.003, and a point
    // farther from the ray is not taken.
    double bestDist = tol;
    for (sgPointHandle p = sk->pointBegin(); p != sk->pointEnd(); sk->nextHandle(p)) {
        if (p.isExternal(1)) continue;
        const mgVector_c d = p.getPoint() - rayPoint;
        // Taking away the part of d along the ray leaves the perpendicular distance: d (3, 4, 0)
        // with dir (1, 0, 0) gives 4.
        const double off = (d - mgVector_c(dir) * d.dot(mgVector_c(dir))).length();
        if (off <= bestDist) {
            bestDist = off;
            best = p.getIndex();
        }
    }
    if (best < 0) return dropAnswer(screen, 1);
    uiSelectionMan_c* sel = top->getSelectionMan();
    // The splice call gets no point as an argument, so the point found is made the selection
    // before it runs.
    sel->clear(1, 1, 1, 0, 0, 1);
    sel->submit(new uoSelSketchPoint_c(sgPointHandle(sk, best)), 1, 0);
    const int done = route->OnAddSplice(text, partModel->pathName(), CString(), 1, 1, nullptr, CString(), nullptr, 1);
    return dropAnswer(screen, done ? 0 : 1);
}
