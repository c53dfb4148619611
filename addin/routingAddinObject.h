/*
 * Declares the COM-visible target for the routing menus and toolbars. A command item's key is
 * first turned into a pair of method names by getCallbackNames, and those names then have to
 * resolve on this same object. A call can arrive late-bound, through GetIDsOfNames and Invoke, or
 * straight through the vtable of the dual interface. Both ways enter the nested XDispatch, which
 * holds a pointer back to the object that contains it. The public methods come in pairs, a void
 * command and an int state method, so a new command needs both halves as well as its entries in
 * the name table, the dispatch map and the interface's method list.
 */
#pragma once
#include "addin/IRoutingAddinObject.h"
#include "afx/CCmdTarget.h"
#include "afx/CMap.h"

// The add-in's automation object. The host calls its command methods by name
// when the user picks a command item and polls the state methods (0 disabled,
// 1 enabled, 3 checked) when it refreshes menus and toolbars. The object keeps
// no state besides the item-key table: every method reads the host's state
// when it is called.
class routingAddinObject : public CCmdTarget {
    // Adds only MFC run-time class information. The dispatch map is not declared by this macro,
    // which is why GetDispatchMap is declared by hand further down.
    DECLARE_DYNAMIC(routingAddinObject)
public:
    routingAddinObject();
    // Has to be virtual: MFC's CCmdTarget deletes itself through a base pointer in OnFinalRelease
    // once the last reference is gone.
    ~routingAddinObject() override;
    // Copying is barred because m_xDispatch stores the address of its containing object. A
    // member-wise copy would carry an interface part that still points at the source object and
    // dangles once that is destroyed.
    routingAddinObject(const routingAddinObject&) = delete;
    routingAddinObject& operator=(const routingAddinObject&) = delete;

    // The method names of a command item: "command method@state method".
    // Nonzero when the key is known.
    int getCallbackNames(int key, CString& out) const;

    // Help queries of the host; the export OnAppCallbackFunction answers the
    // same. Answers a BOOL.
    int appCallbackFunction(int type, int id, IDispatch* unused);
    // Static, so a caller without an instance, such as a plain exported function, can get the same
    // answer.
    static int answerHelpQuery(int type, int id);

    // Command methods and their state methods, in dispatch-map order.
    void OnPipingToolbar();
    // The value 3 contains the 1 of enabled, so a checked item still counts as enabled. State
    // methods run at every refresh and must stay quick and silent: one that needs a routing export
    // should use askRoutingUIExport, since callRoutingUIExport may put up a message box when the
    // export is missing.
    int OnPipingToolbarUpdate();
    void OnTubingToolbar();
    int OnTubingToolbarUpdate();
    void OnElectricalToolbar();
    int OnElectricalToolbarUpdate();
    void OnUserDefinedRouteToolbar();
    int OnUserDefinedRouteToolbarUpdate();
    void OnRoutingToolsToolbar();
    int OnRoutingToolsToolbarUpdate();
    void OnPipingRouteGuide();
    int OnPipingRouteGuideUpdate();
    void OnCreatePipingRtbyDragDrop();
    int OnCreatePipingRtbyDragDropUpdate();
    void OnCreatePipingRtOnFly();
    int OnCreatePipingRtOnFlyUpdate();
    void OnAddFitting();
    int OnAddFittingUpdate();
    void OnEndPipingRtOnFly();
    int OnEndPipingRtOnFlyUpdate();
    void OnAddSlope();
    int OnAddSlopeUpdate();
    void OnWeldGap();
    int OnWeldGapUpdate();
    void OnEditExistingPipingRt();
    int OnEditExistingPipingRtUpdate();
    void OnPipingRtProperties();
    int OnPipingRtPropertiesUpdate();
    void OnDeriveSpool();
    int OnDeriveSpoolUpdate();
    void OnIsoDrawPipe();
    int OnIsoDrawPipeUpdate();
    void OnCreatePipingRtbyPnID();
    int OnCreatePipingRtbyPnIDUpdate();
    void OnFlexTubingRouteGuide();
    int OnFlexTubingRouteGuideUpdate();
    void OnCreateFlexTubingRtbyDragDrop();
    int OnCreateFlexTubingRtbyDragDropUpdate();
    void OnCreateFlexTubingRtOnFly();
    int OnCreateFlexTubingRtOnFlyUpdate();
    void OnStandardTube();
    // The state method of OnStandardTube. Its name is not the command's name plus "Update", so the
    // pair has to be spelled out as "OnStandardTube@OnCreateStandardTubeUpdate" and cannot be
    // built by appending a suffix.
    int OnCreateStandardTubeUpdate();
    void OnEndFlexTubingRtOnFly();
    int OnEndFlexTubingRtOnFlyUpdate();
    void OnEditExistingFlexTubingRt();
    int OnEditExistingFlexTubingRtUpdate();
    void OnFlexTubingRtProperties();
    int OnFlexTubingRtPropertiesUpdate();
    void OnDeriveSpoolTube();
    int OnDeriveSpoolTubeUpdate();
    void OnIsoDrawTube();
    int OnIsoDrawTubeUpdate();
    void OnElecRouteGuide();
    int OnElecRouteGuideUpdate();
    void OnCreateElecRtbyFromToImport();
    int OnCreateElecRtbyFromToImportUpdate();
    void OnCreateElecRtbyDragDrop();
    int OnCreateElecRtbyDragDropUpdate();
    void OnCreateElecRtOnFly();
    int OnCreateElecRtOnFlyUpdate();
    void OnStandardCable();
    int OnStandardCableUpdate();
    void OnReimportFromToLst();
    int OnReimportFromToLstUpdate();
    void OnInsertConnector();
    int OnInsertConnectorUpdate();
    void OnEndElecRtOnFly();
    int OnEndElecRtOnFlyUpdate();
    void OnAddBends();
    int OnAddBendsUpdate();
    void OnAddSplice();
    int OnAddSpliceUpdate();
    void OnElecRtEditWire();
    int OnElecRtEditWireUpdate();
    void OnElecRtEditConnector();
    int OnElecRtEditConnectorUpdate();
    void OnEditExistingElecRt();
    int OnEditExistingElecRtUpdate();
    void OnElecRtProperties();
    int OnElecRtPropertiesUpdate();
    void OnElectricalAttributes();
    int OnElectricalAttributesUpdate();
    void OnEndViewCreation();
    int OnEndViewCreationUpdate();
    void OnRouteFlatten();
    int OnRouteFlattenUpdate();
    void OnEditFlattenRoute();
    int OnEditFlattenRouteUpdate();
    void OnIsoDrawElectrical();
    int OnIsoDrawElectricalUpdate();
    void OnReUseRoute();
    int OnReUseRouteUpdate();
    void OnShowHideFlattenRouteItems();
    int OnShowHideFlattenRouteItemsUpdate();
    void OnWizardFromTo();
    int OnWizardFromToUpdate();
    void OnWzdComponentLibrary();
    int OnWzdComponentLibraryUpdate();
    void OnWzdCableWireLibrary();
    int OnWzdCableWireLibraryUpdate();
    void OnImportElectricalCabData();
    int OnImportElectricalCabDataUpdate();
    void OnImportElectricalCompData();
    int OnImportElectricalCompDataUpdate();
    void OnOpenCableWireLibrary();
    int OnOpenCableWireLibraryUpdate();
    void OnOpenComponentLibrary();
    int OnOpenComponentLibraryUpdate();
    void OnHarnessCommandsSection();
    int OnHarnessCommandsSectionUpdate();
    void OnCreateUserdefinedRtbyDragDrop();
    int OnCreateUserdefinedRtbyDragDropUpdate();
    void OnCreateUserdefinedRtOnFly();
    int OnCreateUserdefinedRtOnFlyUpdate();
    void OnAddUserdefinedFitting();
    int OnAddUserdefinedFittingUpdate();
    void OnEndUserdefinedRtOnFly();
    int OnEndUserdefinedRtOnFlyUpdate();
    void OnEditExistingUserdefinedRt();
    int OnEditExistingUserdefinedRtUpdate();
    void OnUserdefinedRtProperties();
    int OnUserdefinedRtPropertiesUpdate();
    void OnCreateSimpleRt();
    int OnCreateSimpleRtUpdate();
    void OnLaunchCompWiz();
    int OnLaunchCompWizUpdate();
    void OnConnectionPoint();
    int OnConnectionPointUpdate();
    void OnRoutePoint();
    int OnRoutePointUpdate();
    void OnViewEditCPointParams();
    int OnViewEditCPointParamsUpdate();
    void OnAutoRoute();
    int OnAutoRouteUpdate();
    void OnShowGuidelines();
    int OnShowGuidelinesUpdate();
    void OnAddCovering();
    int OnAddCoveringUpdate();
    void OnAddFixedLengthCovering();
    int OnAddFixedLengthCoveringUpdate();
    void OnRotateClip();
    int OnRotateClipUpdate();
    void OnRotateThrough();
    int OnRotateThroughUpdate();
    void OnUnhookFrom();
    int OnUnhookFromUpdate();
    void OnChngRouteDia();
    int OnChngRouteDiaUpdate();
    void OnRepairRoute();
    int OnRepairRouteUpdate();
    void OnSplitRoute();
    int OnSplitRouteUpdate();
    void OnFixedLengthRoute();
    int OnFixedLengthRouteUpdate();
    void OnShowHideFixedLengthRouteManipulators();
    int OnShowHideFixedLengthRouteManipulatorsUpdate();
    void OnHilightRouteFixedDia();
    int OnHilightRouteFixedDiaUpdate();
    void OnLaunchRoutingOptions();
    int OnLaunchRoutingOptionsUpdate();

protected:
    // MFC reaches the map through this virtual call, so a name missing from the map returned here
    // cannot be resolved by late binding even if the method is declared above.
    const afxDispMap_s* GetDispatchMap() const override;
    // MFC asks this hook before it searches the interface map; a null answer lets the normal
    // search go on. It is the place where a request for the dual interface can be met with
    // m_xDispatch.
    void* GetInterfaceHook(REFIID iid) override;

private:
    void fillCallbackNames();
    // Route-type toolbar toggle of the piping, tubing, electrical and
    // user-defined route groups.
    void toggleRouteTypeToolbar(int toolbar, int guideId);
    // Renames the highlight entry to what the highlight command is about to
    // set (flag 1) or to the current setting (flag 0).
    void setHighlightMenuEntry(int flag);

    // The dual interface IRoutingAddinObject.
    struct XDispatch final : IRoutingAddinObject {
        // The owner pointer is borrowed and takes no reference. The part is a member of its owner,
        // so it cannot outlive it, and a counted reference would keep the owner alive for ever.
        explicit XDispatch(routingAddinObject* owner) : m_owner(owner) {}
        HRESULT QueryInterface(REFIID iid, void** out) override;
        // There is no counter in this struct, so the lifetime it reports on has to be that of the
        // owner; the part is not a separate heap object and must not be deleted by itself.
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT GetTypeInfoCount(unsigned* count) override;
        HRESULT GetTypeInfo(unsigned index, LCID lcid, ITypeInfo** info) override;
        // First half of a late-bound call: the name becomes a DISPID, which the caller then passes
        // to Invoke. Callers may keep the DISPID, so it must stay the same while the object lives.
        HRESULT GetIDsOfNames(REFIID iid, const wchar_t** names, unsigned count, LCID lcid, DISPID* ids) override;
        HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                       EXCEPINFO* excep, unsigned* argErr) override;
        HRESULT appCallbackFunction(int type, int id, IDispatch* unused) override;
// Turns each name in the interface's method list into one declaration; an entry Foo becomes
// "HRESULT Foo() override;". Because of override, a name that the interface lacks fails to
// compile. The macro is undefined right after use so that the list can be expanded elsewhere with
// another meaning.
#define QML_ROUTING_ADDIN_DUAL_DECL(name) HRESULT name() override;
        QML_ROUTING_ADDIN_DUAL_METHODS(QML_ROUTING_ADDIN_DUAL_DECL)
#undef QML_ROUTING_ADDIN_DUAL_DECL
        routingAddinObject* m_owner;
    };
    // Passing this during construction is harmless here because the XDispatch constructor only
    // stores the pointer and calls nothing on the half-built owner.
    XDispatch m_xDispatch{this};

    // Maps an item key to its "command@state" text, for example "OnWeldGap@OnWeldGapUpdate".
    // getCallbackNames is const, so looking up an unknown key must not add an entry.
    su_CMapIntToString m_callbackNames{10};
};
