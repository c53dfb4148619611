// The tube-properties page (44079): it shows the record its closure holds
// (a folder's or a tube body's) and logs what it shows. The closure stays
// the command's: everything is read while the loader runs.
#include "log/hostLog.h"
#include "pagedata/tubePropertiesClosure.h"
#include "ui/dlgLoader.h"
#include "ui/uiDvePage.h"

#include <cstdio>
#include <string>

namespace {
std::string metres(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

void tubePropertiesPage(uiDvePage_c& page) {
    if (auto* c = static_cast<tubePropertiesClosure_c*>(page.getClosure())) {
        const moRoutePartFtrFolderInfo_s& r = c->m_info;
        std::string line = "page 44079 tube properties " + toUtf8(r.name.str()) + " part " + toUtf8(r.partName.str()) +
                           " diameter " + metres(r.outerDiameter) + " bend radius " + metres(r.bendRadius) + " total " +
                           metres(r.totalLength) + " route made " + std::to_string(r.routeMade);
        if (!r.covering.IsEmpty()) line += " covering " + toUtf8(r.covering.str());
        hostLogLine(line);
    } else {
        hostLogLine("page 44079 without closure");
    }
    pageRegistry_c::get().answerOrClose(page);
}
}  // namespace

void registerTubePropertiesPage(pageRegistry_c& reg) {
    reg.registerBehaviour(44079, tubePropertiesPage);
}
