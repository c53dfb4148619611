/*
 * Ties a configuration chooser to a route point and a placement, and tells from the model's
 * configuration count whether there is anything to choose.
 */
#include "ui/asmuiSelRoutingConfigDlg.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"

namespace {
constexpr int kTemplate = 1867;
}  // namespace

asmuiSelRoutingConfigDlg_c::asmuiSelRoutingConfigDlg_c(moModel_c* model, const sgPointHandle& point,
                                                       const mgXform_c& placement, void* parent)
    : uiSelConfigDlg_c(kTemplate, model, parent), m_point(point), m_placement(placement) {}

int asmuiSelRoutingConfigDlg_c::isSettled() const {
    // A missing model or manager counts as settled; two configurations answer 0.
    moConfigurationMgr_c* configs = getModel() ? getModel()->configurationMgr() : nullptr;
    return !configs || configs->count() < 2 ? 1 : 0;
}
