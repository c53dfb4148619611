#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include "geom/mgXform.h"
#include "model/moCompRefAxis.h"

#include <cstdint>
#include <memory>
#include <vector>

class moCompRefAxis_c;
class moModel_c;
class moReference_c;

// A component of an assembly: a named instance of a referenced model file.
class QMLAPI moComponent_c : public CObject {
    DECLARE_DYNAMIC(moComponent_c)
public:
    moComponent_c(const CString& name, const CString& file) : m_name(name), m_file(file) { registerSerial(); }
    ~moComponent_c() override;
    moComponent_c(const moComponent_c&) = delete;
    moComponent_c& operator=(const moComponent_c&) = delete;

    // The component of a reference: its chain from the top model down, a new
    // object the caller deletes; null for null. The int is the host's.
    static moComponent_c* createComponent(moReference_c* ref, int);

    const CString& name() const { return m_name; }
    void setName(const CString& n) { m_name = n; }
    const CString& file() const { return m_file; }
    // Points the component at another file (its model stays as it is); a
    // component of an assembly moves its use from the old file to the new.
    void setFile(const CString& f);
    // Resolved test: the referenced model is loaded.
    int isResolved() const { return m_model ? 1 : 0; }
    // The referenced model (null when unresolved).
    moModel_c* getModel(int) const { return m_model; }
    // Takes ownership.
    void setModel(moModel_c* m);
    moModel_c* parent() const { return m_parent; }
    void setParent(moModel_c* p) { m_parent = p; }
    // The model the component is filed in: its holder, and for a chain the
    // holder of its last link; null for a component of no model.
    moModel_c* getFiledOwner() const;

    // Placement of the component in the assembly that holds it: model
    // coordinates times this transform give assembly coordinates.
    const mgXform_c& getTransform() const { return m_xform; }
    void setTransform(const mgXform_c& x) { m_xform = x; }
    // Placement in the top model: this transform, then the parents'
    // components' transforms up to a model that is no component's.
    mgXform_c getTotalTransform() const;
    // The component's model does not belong to it (a model's self component).
    void setOwnsModel(bool owns) { m_ownsModel = owns; }

    // ---- display in the graphics area ----
    // Hidden for a while (a route sketch edit shows tubes instead); logged
    // as "component hidden <name>" and "component shown <name>" on change.
    int isTemporarilyHidden() const { return m_tempHidden; }
    void setTemporarilyHidden(int hidden);
    // Display flags of the component's instance (the host's visual
    // properties); 0 by default.
    int getVizProp() const { return m_vizProp; }
    void setVizProp(int flags) { m_vizProp = flags; }
    // Shown (1) or hidden (0) by the user; the trailing arguments are the
    // host's and not used.
    int getVisibility() const { return m_visible; }
    void setVisibility(int visible, int = 0, int = 0, void* = nullptr) { m_visible = visible ? 1 : 0; }
    // Loaded lightweight: only the component's own data, not its part's
    // full model (the argument is the host's and not used).
    int isLightWeightComponent(int) const { return m_lightWeight; }
    void setLightWeight(int v) { m_lightWeight = v ? 1 : 0; }
    // Mates of the component: the mates of the assemblies above it that hold
    // one of its entities, appended to the list (a suObList, may be null;
    // the mates stay their assemblies'). Answers their number, plus the
    // count a test set. The int is the host's and not used.
    int getMates(void* list, int) const;
    void setMateCount(int n) { m_mates = n; }
    // Whether a mate holds the component in the named configuration: one of
    // its mates (as getMates finds them, the count a test set included) that
    // is active and not suppressed in the configuration of that name of the
    // assembly holding the mate. The chain is the host's and not used.
    int hasActiveMates(const CString& configuration, void* chain) const;

    // The axis of the component's part by name (no case), as it is picked:
    // its points in the assembly that holds the component, its axis data the
    // part's own axis. Made on first use and owned by the component; null
    // when the part has no such axis.
    moCompRefAxis_c* getCompRefAxis(const CString& axisName);
    // The reference name the component shows in lists (a splice's junction
    // name); empty when none was given.
    const CString& getComponentReference() const { return m_componentReference; }
    void setComponentReference(const CString& n) { m_componentReference = n; }
    // The designer may rename the component's reference name in its
    // properties; 0 unless set. Saved with the assembly.
    int canEditReferenceName() const { return m_canEditRefName; }
    void setCanEditReferenceName(int on) { m_canEditRefName = on ? 1 : 0; }
    // The name of the spool folder the component is filed in; empty when
    // it belongs to no spool.
    const CString& getSpoolReference() const { return m_spoolRef; }
    void setSpoolReference(const CString& name) { m_spoolRef = name; }
    // The configuration of its part the component shows; empty: the part's
    // own active one. Made the active configuration of the component's model
    // now and whenever its model is loaded, and saved with the assembly.
    const CString& getReferencedConfiguration() const { return m_configuration; }
    void setReferencedConfiguration(const CString& name);
    // The component's number among the components of its assembly (1 the
    // first); 0 outside an assembly.
    int getReferenceNumber() const;
    // A number no other component of the process has had, and the live
    // component with that number (null once it is deleted).
    std::uint64_t getSerial() const { return m_serial; }
    static moComponent_c* fromSerial(std::uint64_t serial);
    // The clip or clamp the component belongs to: the one set, else the
    // component itself when its part is a clip (its "ComponentType"
    // property says "Clip" or "Clamp"), else null. The int is the host's.
    moComponent_c* getOwningComponent(int) const;
    // Fixed in place in its assembly (not free to move); 0 unless set.
    int isFixed() const { return m_fixed; }
    void setFixed(int on) { m_fixed = on ? 1 : 0; }
    // The component's own alignment with the route sketch of the route that
    // holds it; logged as "component aligned with sketch <name>". 1 done,
    // 0 outside a route.
    int alignWithSketch();
    int isAlignedWithSketch() const { return m_alignedWithSketch; }
    // Aligned (1) or released (0) by the host's aligner, or as saved.
    void setAlignedWithSketch(int on) { m_alignedWithSketch = on ? 1 : 0; }
    void setOwningComponent(moComponent_c* owner);
    // The components whose owning component was set to this one (a clip's
    // parts), so that a clip finds what belongs to it without a walk.
    const std::vector<moComponent_c*>& getOwnedComponents() const { return m_owned; }
    // The host's preparation of the component for an update run that a
    // drag's end opens (the int is the host's); each call is counted.
    void prepareForUpdate(int) { ++m_updatePreparations; }
    int updatePreparations() const { return m_updatePreparations; }

    // The host's count of the component references using each part file: a
    // component is one use of its file while it is one of an assembly's
    // components (added, re-pointed, removed, destroyed). The application
    // sets the hook that keeps the count, once; the hook hears every change
    // as (file, +1 or -1). A component only gives back a use it took.
    using fileUseHook_t = void (*)(const CString& file, int delta);
    static void setFileUseHook(fileUseHook_t hook);

private:
    friend class moModel_c;
    // Taken (true) or given back (false) as one use of the component's file.
    void countFileUse(bool counted);
    void registerSerial();
    void unregisterSerial();

    CString m_name;
    CString m_file;
    moModel_c* m_model = nullptr;
    moModel_c* m_parent = nullptr;
    mgXform_c m_xform;
    bool m_ownsModel = true;
    int m_tempHidden = 0;
    int m_vizProp = 0;
    int m_visible = 1;
    int m_lightWeight = 0;
    int m_mates = 0;
    std::vector<std::unique_ptr<moCompRefAxis_c>> m_axes;
    CString m_componentReference;
    CString m_spoolRef;
    CString m_configuration;
    std::uint64_t m_serial = 0;
    moComponent_c* m_owner = nullptr;  // not owned
    int m_fixed = 0;
    int m_alignedWithSketch = 0;
    int m_canEditRefName = 0;
    int m_updatePreparations = 0;
    bool m_fileUseCounted = false;
    std::vector<moComponent_c*> m_owned;  // not owned; each names this one as its owner
};
