#pragma once
#include "geom/mgPoint.h"
#include "routing/ABaseError.h"

class moFabricatedRoute_c;
class moPropertySketchMap_c;
class uiModelDoc_c;
class uoErrorBoxCalloutManipulator_c;

namespace Quellmarin::Routing::Errors {

// A route error shown in the model as an error-box callout at its point in
// the manager's document. The error owns its callout.
class QMLAPI ADisplayError : public ABaseError {
    DECLARE_DYNAMIC(ADisplayError)
public:
    ADisplayError(int mainId, int fixId, moPropertySketchMap_c* map, const mgPoint_c& at, unsigned id);
    ~ADisplayError() override;

    int mainTextId() const { return messageId(); }
    int fixTextId() const { return m_fixId; }
    unsigned id() const { return m_id; }
    const mgPoint_c& point() const { return m_point; }
    moPropertySketchMap_c* propertyMap() const { return m_map; }
    virtual CString getMainErrorText() const;
    // Two errors are the same error: same kind, id and point.
    bool operator==(const ADisplayError& e) const;

    uoErrorBoxCalloutManipulator_c* getCallout() const { return m_callout; }
    // Makes the callout in the document, or shows the one there again.
    void showCallout(uiModelDoc_c* doc);
    void removeCallout();
    // Handled errors show their callout whatever the manager's hidden flag.
    int isForced() const { return m_forced; }
    void setForced(int f);

    // A pick of the callout: the view zooms to the error, which is forced
    // while route error callouts are on, and its callout is shown.
    int doHandleError() override;
    // Copied into the callout: 1 when the error can be acted on from it.
    virtual int actionFlag() const { return 0; }
    // What handling does beyond the zoom (nothing for most kinds).
    virtual void doHandleErrorNoZoom() {}
    // The view of the manager's document zooms to the error's point, added
    // to the route sketch and selected for the zoom.
    void zoomToError();
    // The manager of the route the error belongs to, or null.
    class rtErrorManager* manager() const;

private:
    int m_fixId;
    moPropertySketchMap_c* m_map;
    mgPoint_c m_point;
    unsigned m_id;
    uoErrorBoxCalloutManipulator_c* m_callout = nullptr;
    int m_forced = 0;
};

class QMLAPI DeleteElbowError : public ADisplayError {
    DECLARE_DYNAMIC(DeleteElbowError)
public:
    static constexpr int kMainText = 24933;
    DeleteElbowError(moPropertySketchMap_c* map, const mgPoint_c& at, unsigned id)
        : ADisplayError(kMainText, 24934, map, at, id) {}
};

class QMLAPI fixedLengthRouteError : public ADisplayError {
    DECLARE_DYNAMIC(fixedLengthRouteError)
public:
    static constexpr int kMainText = 21864;
    fixedLengthRouteError(moPropertySketchMap_c* map, const mgPoint_c& at, unsigned segmentId);
    double fixedLength() const { return m_fixed; }
    double actualLength() const { return m_actual; }
    // "Fixed length <fixed> differs from the length <actual>": both lengths
    // in the length unit of the document's model; without a document the
    // fixed length alone, as a plain number.
    CString getMainErrorText() const override;

private:
    double m_fixed = 0.0;
    double m_actual = 0.0;
};

// A reducer turned round on its route: its larger end faces the smaller
// pipe.
class QMLAPI RotateAReducerError : public ADisplayError {
    DECLARE_DYNAMIC(RotateAReducerError)
public:
    static constexpr int kMainText = 24935;
    RotateAReducerError(moPropertySketchMap_c* map, const mgPoint_c& at, unsigned id)
        : ADisplayError(kMainText, 24936, map, at, id) {}
    int actionFlag() const override { return 1; }
    int doHandleError() override;
    // While the route sketch is edited and the change-route page is not up,
    // the reducer's route segment is selected and the realign command
    // posted.
    void doHandleErrorNoZoom() override;
};

class QMLAPI MinBendRadiusSplineError : public ADisplayError {
    DECLARE_DYNAMIC(MinBendRadiusSplineError)
public:
    static constexpr int kMainText = 24937;
    MinBendRadiusSplineError(moPropertySketchMap_c* map, const mgPoint_c& at, unsigned id)
        : ADisplayError(kMainText, 24938, map, at, id) {}
};

// A bend of a tube whose radius is under the tube's minimum bend radius:
// no bender makes it, so it is an error of its own and not a spline's.
class QMLAPI MinBendRadiusArcError : public ADisplayError {
    DECLARE_DYNAMIC(MinBendRadiusArcError)
public:
    static constexpr int kMainText = 24943;
    MinBendRadiusArcError(moPropertySketchMap_c* map, const mgPoint_c& at, unsigned id)
        : ADisplayError(kMainText, 24944, map, at, id) {}
};

class QMLAPI RemovedXYZConstraintsError : public ADisplayError {
    DECLARE_DYNAMIC(RemovedXYZConstraintsError)
public:
    static constexpr int kMainText = 24939;
    RemovedXYZConstraintsError(moPropertySketchMap_c* map, const mgPoint_c& at, unsigned id)
        : ADisplayError(kMainText, 24940, map, at, id) {}
};

class QMLAPI StubsWrongDirectionError : public ADisplayError {
    DECLARE_DYNAMIC(StubsWrongDirectionError)
public:
    static constexpr int kMainText = 24941;
    StubsWrongDirectionError(moPropertySketchMap_c* map, const mgPoint_c& at, unsigned id)
        : ADisplayError(kMainText, 24942, map, at, id) {}
};

class QMLAPI PenetrationError : public ADisplayError {
    DECLARE_DYNAMIC(PenetrationError)
public:
    static constexpr int kMainText = 30336;
    PenetrationError(moPropertySketchMap_c* map, const mgPoint_c& at, unsigned id)
        : ADisplayError(kMainText, 30337, map, at, id) {}
};

}  // namespace Quellmarin::Routing::Errors
