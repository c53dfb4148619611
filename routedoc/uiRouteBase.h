#pragma once
#include "afx/CString.h"
#include "ui/uiModelDoc.h"

class moAssembly_c;
class moComponent_c;
class moComponentMoveCustomisation_c;
class moReference_c;
class sgSegmentHandle;
class suObList;
class suPtrArray;
class uoSketch;

// Base of the route document: the parent document (the assembly document
// that holds the route sub-assembly), the route name, file-name and library
// folder utilities, and the drag customisation factories of fittings.
//
// The order of the virtual operations below is part of the route
// document's contract: the route document's own operations follow them,
// and the add-in calls some of those by their place. Append only.
class QMLAPI uiRouteBase_c : public uiAssemblyDoc_c {
    DECLARE_DYNAMIC(uiRouteBase_c)
public:
    uiRouteBase_c() = default;
    explicit uiRouteBase_c(uiBaseDoc_c* parent) : m_parentDoc(parent) {}
    ~uiRouteBase_c() override;
    uiRouteBase_c(const uiRouteBase_c&) = delete;
    uiRouteBase_c& operator=(const uiRouteBase_c&) = delete;

    // ---- new virtual operations, in table order ----
    virtual int reserved1();  // answers 0
    // Component of an assembly by reference name; null (message 12693) when none.
    virtual moComponent_c* getComponentByRefName(moAssembly_c* assembly, const CString& refName);
    virtual void getFileNameFromPath(CString& out, const CString& path);
    virtual void getDirectoryFromPath(CString& out, const CString& path);
    virtual int reserved5();         // answers 0
    virtual int reserved6();         // answers 0
    virtual int reserved7();         // answers 1
    virtual int reserved8();         // answers 0
    virtual double getSpareValue();  // answers 0.0
    virtual void setSpareValue(double v);
    virtual void reserved11();
    // 1 when the sketch object belongs to a profile feature; 0 here.
    virtual int isInProfileFeature(uoSketch* sketch);
    virtual int reserved13();  // answers 0
    // The routing library folder of the host preferences.
    virtual void getRouteLibraryPath(CString& out);
    // Open dialog for a part or assembly file; the empty path when cancelled.
    virtual int browseForComponentFile(CString& out, const CString& startPath, void* unused, const CString& title,
                                       int changeFolder);
    virtual void reserved16();
    virtual void reserved17();
    virtual void reserved18();
    virtual void reserved19();

    // ---- host routing hooks overridden here, in the host's table order ----
    virtual void setParentDoc(uiBaseDoc_c* doc);
    virtual uiBaseDoc_c* getParentDoc() const;
    virtual void setRouteName(const CString& name);
    // Drag customisations of a fitting: 1 done (customisation, or none, in
    // *out), 0 refused with the reason in *message.
    // comp: the component whose model holds the route; dragged: the
    // dragged component (uiRouteBaseDragFactories.cpp).
    int createFittingRotationCustomisation(void* context, moComponent_c* comp, moComponent_c* dragged,
                                           sgSegmentHandle* axis, CString* message,
                                           moComponentMoveCustomisation_c** out) override;
    int createFittingTranslationCustomisation(moComponent_c* comp, moComponent_c* dragged, CString* message,
                                              moComponentMoveCustomisation_c** out) override;
    virtual void removeActiveRoute();
    // Route component records of a document's storage appended to the list
    // (the list owns them).
    virtual void readRouteComponentData(uiBaseDoc_c* doc, suObList* out);

    // ---- plain operations ----
    // Routing off on the document's route controller; answers 0.
    int stopRouting();
    // Update of the first connection point of the array; 0 for none.
    int refreshFirstConnectionPoint(suPtrArray* cpoints);
    const CString& getRouteName() const { return m_routeName; }

protected:
    double m_spareValue = 0.0;
    int m_spareFlag = 0;
    uiBaseDoc_c* m_parentDoc = nullptr;  // not owned
    void* m_selectionSlot = nullptr;
    void* m_spareSlots[3] = {nullptr, nullptr, nullptr};
    CString m_routeName;
};
