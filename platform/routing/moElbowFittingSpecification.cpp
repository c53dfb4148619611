/*
 * Decides whether a configuration of an elbow part can serve a route arc. Both checks read radius
 * and angle through configValues, which prefers the elbow arc's dimensions to properties, and then
 * ask the virtual sizeFits, so a duct brings its own section test and shares the rest. Angles are
 * compared in radians; only the property fallback is read in degrees. The two checks write their
 * outputs only on success.
 */
#include "routing/moElbowFittingSpecification.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "routing/moDuctElbowFittingSpecification.h"
#include "routing/moRouteLibrary.h"
#include "routing/moRoutingResourceTranslator.h"

#include <cmath>

namespace {
constexpr double kAngleTol = 1e-6;
constexpr double kLengthTol = 1e-6;
constexpr int kStrAngle = 9, kStrArcFeature = 8, kStrRadius = 10;

// A number of the configuration's properties, else of the part's.
int configNumber(const moModel_c* model, const CString& config, const wchar_t* name, double* out) {
    CString v;
    if (model->configurationMgr()->getConfigProperty(config, name, &v)) {
        // The number lookup takes a map, so the single value is wrapped in one; a value it cannot
        // read falls through to the part's property.
        std::map<std::wstring, std::wstring> one{{name, v.str()}};
        if (moRouteLibrary_c::number(one, name, out)) return 1;
    }
    return moRouteLibrary_c::number(model->customProperties(), name, out);
}
}  // namespace

moElbowFittingSpecification_c::moElbowFittingSpecification_c(double size, double angle, double bendRadius,
                                                             const CString&, int)
    : m_size(size), m_angle(angle), m_bendRadius(bendRadius) {}

int moElbowFittingSpecification_c::configValues(const moModel_c* model, const CString& config, double* size,
                                                double* bendRadius, double* angle) {
    if (!model) return 0;
    double s = 0.0, r = 0.0, a = 0.0;
    // The size is checked on its own (a duct's is its section).
    configNumber(model, config, L"Outside Diameter", &s);
    // One failed lookup clears this for good, as &= cannot set it again, but the outputs are still
    // written below.
    int ok = 1;
    if (!moRoutingResourceTranslator_c::getValueOfDimension(model, config, kStrRadius, kStrArcFeature, &r))
        ok &= configNumber(model, config, L"Bend Radius", &r);
    if (!moRoutingResourceTranslator_c::getValueOfDimension(model, config, kStrAngle, kStrArcFeature, &a)) {
        double deg = 0.0;
        ok &= configNumber(model, config, L"Elbow Angle", &deg);
        // The property is in degrees: 90 becomes 90 * pi / 180 = 1.5708 rad.
        a = deg * std::acos(-1.0) / 180.0;
    }
    if (size) *size = s;
    if (bendRadius) *bendRadius = r;
    if (angle) *angle = a;
    return ok;
}

int moElbowFittingSpecification_c::fitsArc(const moModel_c* model, const CString& config, double arcRadius,
                                           double arcSweep) {
    double radius = 0.0, angle = 0.0;
    if (!configValues(model, config, nullptr, &radius, &angle)) return 0;
    // The angle tolerance is far looser than kAngleTol: 1e-3 degree is about 1.7e-5 rad, so an
    // elbow 1e-5 rad off the sweep passes here but fails the alternate check.
    return std::fabs(radius - arcRadius) <= 1e-6 && std::fabs(angle - arcSweep) * 180.0 / std::acos(-1.0) <= 1e-3 ? 1
                                                                                                                  : 0;
}

double moElbowFittingSpecification_c::getBradForConfig(const moModel_c* model, const CString& config) {
    double r = 0.0;
    if (!model) return 0.0;
    // Looked up apart from configValues so that a configuration without a known angle still
    // reports its radius.
    if (!moRoutingResourceTranslator_c::getValueOfDimension(model, config, kStrRadius, kStrArcFeature, &r) &&
        !configNumber(model, config, L"Bend Radius", &r))
        return 0.0;
    return r;
}

int moElbowFittingSpecification_c::sizeFits(const moModel_c* model, const CString& config) const {
    double s = 0.0;
    return configNumber(model, config, L"Outside Diameter", &s) && std::fabs(s - m_size) <= kLengthTol ? 1 : 0;
}

int moElbowFittingSpecification_c::iCheckConfigurationForAlternate(const moModel_c* model, const CString& config,
                                                                   double* bendRadius, int) const {
    double s = 0.0, r = 0.0, a = 0.0;
    // configValues must come first: it rejects a null model, which sizeFits would dereference. It
    // tolerates a missing size, but sizeFits does not.
    if (!configValues(model, config, &s, &r, &a) || !sizeFits(model, config)) return 0;
    if (std::fabs(a - m_angle) > kAngleTol) return 0;
    if (bendRadius) *bendRadius = r;
    return 1;
}

int moElbowFittingSpecification_c::iCheckConfigurationForCustom(const moModel_c* model, const CString& config,
                                                                double* angle, double* bendRadius, int) const {
    double s = 0.0, r = 0.0, a = 0.0;
    if (!configValues(model, config, &s, &r, &a) || !sizeFits(model, config)) return 0;
    // The angle is bounded from below only: for a 45 degree arc a 90 degree elbow passes and a 30
    // degree one is refused.
    if (std::fabs(r - m_bendRadius) > kLengthTol || a < m_angle - kAngleTol) return 0;
    if (angle) *angle = a;
    if (bendRadius) *bendRadius = r;
    return 1;
}

// The base size is passed as 0 because the override of sizeFits compares width and height instead.
moDuctElbowFittingSpecification_c::moDuctElbowFittingSpecification_c(double width, double height, double, double angle,
                                                                     double bendRadius, int, const CString& name, int)
    : moElbowFittingSpecification_c(0.0, angle, bendRadius, name, 0), m_width(width), m_height(height) {}

int moDuctElbowFittingSpecification_c::sizeFits(const moModel_c* model, const CString& config) const {
    double w = 0.0, h = 0.0;
    // Width and height are not interchangeable: a 0.3 by 0.1 section does not fit a 0.1 by 0.3
    // duct.
    return configNumber(model, config, L"Width", &w) && configNumber(model, config, L"Height", &h) &&
                   std::fabs(w - m_width) <= kLengthTol && std::fabs(h - m_height) <= kLengthTol
               ? 1
               : 0;
}
