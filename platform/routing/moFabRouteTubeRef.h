#pragma once
#include "afx/CString.h"
#include "geom/mgPoint.h"
#include "geom/mgXform.h"
#include "routing/moCoveringData.h"
#include "routing/moFabRouteCompFactory.h"
#include "sketch/sgEntHandle.h"

#include <vector>

class mgUnitVector_c;
class moPipeSketchMap_c;
class sgLineHandle;

// A tube, cable or covering of the route: one part (or one body of a part
// shared with other tubes) over a chain of route segments in path order.
class QMLAPI moFabRouteTubeRef_c : public moFabRouteCompFactory_c {
    DECLARE_DYNAMIC(moFabRouteTubeRef_c)
public:
    moFabRouteTubeRef_c(moFabricatedRoute_c* route, moComponent_c* comp) : moFabRouteCompFactory_c(route, comp) {}
    moFabRouteTubeRef_c(moFabricatedRoute_c* route, moComponent_c* comp, const std::vector<sgEntHandle>& segments)
        : moFabRouteCompFactory_c(route, comp), m_segments(segments) {}

    const std::vector<sgEntHandle>& getTubeSegments() const { return m_segments; }
    void addTubeSegment(const sgEntHandle& h) { m_segments.push_back(h); }
    void setTubeSegments(const std::vector<sgEntHandle>& s) { m_segments = s; }
    int isMultiBody() const { return m_multiBody; }
    void setMultiBody(int v) { m_multiBody = v; }
    int isCovering() const { return m_covering; }
    void setCovering(int v) { m_covering = v; }
    // Removes the tube's body from its part; answers whether the part is
    // left without bodies (a part of one tube always is).
    int deleteMultiBodyFeature() {
        if (m_bodies > 0) --m_bodies;
        return m_bodies == 0 ? 1 : 0;
    }
    void setBodyCount(int n) { m_bodies = n; }

    // File path of the tube's part ("" without a component).
    CString getPathName() const;
    // Name of the tube: a covering's name, else empty.
    const CString& getTubeName() const { return m_name; }
    void setTubeName(const CString& n) { m_name = n; }
    // Lengths the tube runs on past the first and the last segment end.
    double getStartExtension() const { return m_startExt; }
    double getEndExtension() const { return m_endExt; }
    void setExtensions(double start, double end) {
        m_startExt = start;
        m_endExt = end;
    }
    // Outside diameter the tube was made with (metres).
    double getTubeOuterDiameter() const { return m_outerDiameter; }
    void setTubeOuterDiameter(double d) { m_outerDiameter = d; }

    // Where the tube ends on the line at the given end point: the distance
    // from the line's other end to the tube end, and in *u the line's unit
    // direction from its start to its end. The route puts a fitting's route
    // point (a connector's face) at the line's end; the tube runs up to the
    // fitting's connection point on the line (f1 and f2: the fittings at the
    // line's ends, either may be null).
    static double getActualEndPoint(const moFabRouteCompFactory_c* f1, const moFabRouteCompFactory_c* f2,
                                    const sgLineHandle* line, const mgPoint_c& at, mgUnitVector_c* u);
    // How far the connection point of the fitting whose route point is at
    // the line's end point lies inside the line (0 without one).
    static double fittingTakeAt(const moFabRouteCompFactory_c* f, const sgLineHandle& line, const mgPoint_c& at);

    // ---- what the rebuild uses ----
    // A penetrating tube (one that ends inside another part of the route).
    virtual int isPenetrating() const { return 0; }
    // What a penetration cut takes off the path at its end that lies at
    // *at (0, *at untouched, for a tube that is not cut).
    virtual double getPenetrationCut(mgPoint_c* at) const { return 0.0; }
    // The component is shared with other tubes (0: a component of its own).
    int isSharedComponent() const { return m_shared; }
    void setSharedComponent(int v) { m_shared = v; }
    unsigned char getUpdateStarted() const { return m_updateStarted; }
    void setUpdateStarted(unsigned char v) { m_updateStarted = v; }
    int getRegenerate() const { return m_regenerate; }
    void setRegenerate(int v) { m_regenerate = v; }
    // The part takes the route's name when the route edit ends (route type).
    void setChangeNameOnExitRoute(int routeType) { m_renameType = routeType; }
    int getChangeNameOnExitRoute() const { return m_renameType; }
    // The spool the part belongs to: the name it was given, else the spool
    // name of its first segment's route property.
    CString getSpoolName() const;
    void setSpoolName(const CString& s) { m_spool = s; }
    // Brings the part up to date with the segments: its centre line (and,
    // for a new tube, its outside diameter from the segment's property);
    // the segments are registered in the map. *changed is 1 when the part
    // changed. 0 when the tube cannot be kept (a segment gone or become
    // construction geometry). The other arguments are the host's.
    virtual int update(moPipeSketchMap_c* map, int* changed, int, int mode, int, int, int* second);
    // Geometry of the segments when the tube was last brought up to date.
    const std::vector<double>& getSegmentSignature() const { return m_signature; }
    // The current geometry of the segments, for comparison with the above.
    std::vector<double> segmentSignature() const;
    // The centre line of the segments in path order.
    std::vector<mgPoint_c> centreLine() const;
    // The length the tube is cut to: its segments' length, less what the
    // fittings at its ends take (their connection points lie inside the
    // end lines).
    double cutLength() const;

    // ---- coverings ----
    int getSkipMark() const { return m_skip; }
    void setSkipMark(int v) { m_skip = v; }
    int getNewMark() const { return m_new; }
    void setNewMark(int v) { m_new = v; }
    int getRebuildMark() const { return m_rebuild; }
    void setRebuildMark(int v) { m_rebuild = v; }
    void setCoveringData(const moCoveringData_s& d);
    void setFixedLengthCoveringData(const moCoveringData_s& d);
    const moCoveringData_s& getCoveringData() const { return m_coveringData; }
    // Validity test: segments there and valid.
    int isValidRef() const;
    // Builds the covering body over the segments; 0 when it cannot.
    int build(moPipeSketchMap_c* map);

    // ---- bodies of a flattened route ----
    // Route segment the body stands for (0xFFFFFFFF unknown).
    unsigned getRouteSegmentId() const { return m_segmentId; }
    void setRouteSegmentId(unsigned id) { m_segmentId = id; }
    // Length and placement of the body's last build (0 and identity before).
    double getLength() const { return m_length; }
    const mgXform_c& getXform() const { return m_xform; }
    // Builds the body along its entities: its length is theirs, its
    // placement starts at the first entity's start, and its name follows the
    // segment ("Tube<id>", a covering "<covering>-<id>"). 0 when no entity
    // of the list is valid.
    int regenerate();
    // The covering of a covering body (its library name).
    const CString& getCoveringName() const { return m_coveringName; }
    void setCoveringData(const CString& covering) { m_coveringName = covering; }
    int regenerations() const { return m_regens; }
    // The update fields as the last regeneration found them (what the host
    // reads of them while it builds the body).
    struct updateFields_s {
        int field1 = 0, field2 = 0, routePropertyId = -1, flag = 0;
    };
    const updateFields_s& fieldsAtLastRegeneration() const { return m_fieldsAtRegen; }
    // Set around a regeneration by the update of a flattened route.
    int m_updateField1 = 0;
    int m_updateField2 = 0;
    int m_routePropertyId = -1;
    int m_flag = 0;
    int m_isOrphan = 0;

    // ---- the body's feature in the tube part ----
    // The name of the tube's body: the tube's name, else its component's.
    CString getBodyName() const;
    // Files the body as a tube body feature of the tube part (updates the
    // one of that name); its total is the length given, or the centre
    // line's when that is 0.
    void fileBody(const CString& partName, double length);

    // The library part (file name without folder) and identifier the tube
    // was made from ("" when the tube was not made from one).
    const CString& getLibraryFileName() const { return m_libFile; }
    const CString& getTubeIdentifier() const { return m_identifier; }
    void setPartData(const CString& libFile, const CString& identifier) {
        m_libFile = libFile;
        m_identifier = identifier;
    }

private:
    // The centre line; takes[0] and takes[1] (when given) get what the
    // fittings at the first and last end take from the line there.
    std::vector<mgPoint_c> centreLine(double* takes) const;

    std::vector<sgEntHandle> m_segments;
    int m_multiBody = 0;
    int m_covering = 0;
    int m_bodies = 1;
    CString m_name;
    double m_startExt = 0.0;
    double m_endExt = 0.0;
    double m_outerDiameter = 0.0;
    int m_shared = 0;
    unsigned char m_updateStarted = 0;
    int m_regenerate = 0;
    updateFields_s m_fieldsAtRegen;
    int m_renameType = 0;
    CString m_spool;
    std::vector<double> m_signature;
    int m_skip = 0;
    int m_new = 0;
    int m_rebuild = 0;
    moCoveringData_s m_coveringData;
    CString m_coveringName;
    unsigned m_segmentId = 0xFFFFFFFFu;
    double m_length = 0.0;
    mgXform_c m_xform;
    int m_regens = 0;
    CString m_libFile;
    CString m_identifier;
};
