#include "addin/routingAddinObject.h"

// State methods answer 0 disabled, 1 enabled or 3 checked. Methods that share
// one rule call the method that holds it.

namespace {
// Every command reads as disabled until the state rules arrive with the
// state-method work.
int commandStatePlaceholder() { return 0; }
}  // namespace

int routingAddinObject::OnPipingToolbarUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnTubingToolbarUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnElectricalToolbarUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnUserDefinedRouteToolbarUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnRoutingToolsToolbarUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnPipingRouteGuideUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnCreatePipingRtbyDragDropUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnCreatePipingRtOnFlyUpdate() { return OnCreatePipingRtbyDragDropUpdate(); }
int routingAddinObject::OnAddFittingUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnEndPipingRtOnFlyUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnAddSlopeUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnWeldGapUpdate() { return OnAddSlopeUpdate(); }
int routingAddinObject::OnEditExistingPipingRtUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnPipingRtPropertiesUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnDeriveSpoolUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnIsoDrawPipeUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnCreatePipingRtbyPnIDUpdate() { return OnFlexTubingRouteGuideUpdate(); }
int routingAddinObject::OnFlexTubingRouteGuideUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnCreateFlexTubingRtbyDragDropUpdate() { return OnCreatePipingRtbyDragDropUpdate(); }
int routingAddinObject::OnCreateFlexTubingRtOnFlyUpdate() { return OnCreatePipingRtbyDragDropUpdate(); }
int routingAddinObject::OnCreateStandardTubeUpdate() { return OnCreatePipingRtbyDragDropUpdate(); }
int routingAddinObject::OnEndFlexTubingRtOnFlyUpdate() { return OnEndPipingRtOnFlyUpdate(); }
int routingAddinObject::OnEditExistingFlexTubingRtUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnFlexTubingRtPropertiesUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnDeriveSpoolTubeUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnIsoDrawTubeUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnElecRouteGuideUpdate() { return OnFlexTubingRouteGuideUpdate(); }
int routingAddinObject::OnCreateElecRtbyFromToImportUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnCreateElecRtbyDragDropUpdate() { return OnCreateElecRtbyFromToImportUpdate(); }
int routingAddinObject::OnCreateElecRtOnFlyUpdate() { return OnCreateElecRtbyFromToImportUpdate(); }
int routingAddinObject::OnStandardCableUpdate() { return OnCreateElecRtbyFromToImportUpdate(); }
int routingAddinObject::OnReimportFromToLstUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnInsertConnectorUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnEndElecRtOnFlyUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnAddBendsUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnAddSpliceUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnElecRtEditWireUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnElecRtEditConnectorUpdate() { return OnElecRtEditWireUpdate(); }
int routingAddinObject::OnEditExistingElecRtUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnElecRtPropertiesUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnElectricalAttributesUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnEndViewCreationUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnRouteFlattenUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnEditFlattenRouteUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnIsoDrawElectricalUpdate() { return OnRouteFlattenUpdate(); }
int routingAddinObject::OnReUseRouteUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnShowHideFlattenRouteItemsUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnWizardFromToUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnWzdComponentLibraryUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnWzdCableWireLibraryUpdate() { return OnWzdComponentLibraryUpdate(); }
int routingAddinObject::OnImportElectricalCabDataUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnImportElectricalCompDataUpdate() { return OnImportElectricalCabDataUpdate(); }
int routingAddinObject::OnOpenCableWireLibraryUpdate() { return OnWzdComponentLibraryUpdate(); }
int routingAddinObject::OnOpenComponentLibraryUpdate() { return OnWzdComponentLibraryUpdate(); }
int routingAddinObject::OnHarnessCommandsSectionUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnCreateUserdefinedRtbyDragDropUpdate() { return OnCreatePipingRtbyDragDropUpdate(); }
int routingAddinObject::OnCreateUserdefinedRtOnFlyUpdate() { return OnCreatePipingRtbyDragDropUpdate(); }
int routingAddinObject::OnAddUserdefinedFittingUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnEndUserdefinedRtOnFlyUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnEditExistingUserdefinedRtUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnUserdefinedRtPropertiesUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnCreateSimpleRtUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnLaunchCompWizUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnConnectionPointUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnRoutePointUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnViewEditCPointParamsUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnAutoRouteUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnShowGuidelinesUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnAddCoveringUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnAddFixedLengthCoveringUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnRotateClipUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnRotateThroughUpdate() { return OnRotateClipUpdate(); }
int routingAddinObject::OnUnhookFromUpdate() { return OnRotateClipUpdate(); }
int routingAddinObject::OnChngRouteDiaUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnRepairRouteUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnSplitRouteUpdate() { return OnAutoRouteUpdate(); }
int routingAddinObject::OnFixedLengthRouteUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnShowHideFixedLengthRouteManipulatorsUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnHilightRouteFixedDiaUpdate() { return commandStatePlaceholder(); }
int routingAddinObject::OnLaunchRoutingOptionsUpdate() { return commandStatePlaceholder(); }
