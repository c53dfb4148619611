/*
 * Holds the operations of a route property that take more than a plain field access: comparison,
 * reporting changes to the property map, refused configurations and the plain coverings. The
 * setters here call touch() before they write, and that reaches report() only while a map holds
 * the property.
 */
#include "routing/moBaseRouteProperty.h"
#include "model/moModel.h"
#include "routing/moPropertySketchMap.h"

IMPLEMENT_DYNAMIC(moBaseRouteProperty_c, CObject)

// The comparison of every field, defaulted so that a field added later is
// compared too; the base holds no state, and a covering is its fields.
static bool operator==(const CObject&, const CObject&) {
    return true;
}
static bool operator==(const moCoveringData_s& a, const moCoveringData_s& b) {
    return a.count == b.count && a.fixedLength == b.fixedLength && a.length == b.length && a.name == b.name &&
           a.thickness == b.thickness && a.innerDiameter == b.innerDiameter && a.outerDiameter == b.outerDiameter &&
           a.insulationSpec == b.insulationSpec && a.covered == b.covered && a.keep == b.keep && a.skip == b.skip;
}
bool moBaseRouteProperty_c::operator==(const moBaseRouteProperty_c&) const = default;

void moBaseRouteProperty_c::place_s::report() {
    map->notePropertyChanged(type, index, &noted);
}

void moBaseRouteProperty_c::setRoutingComp(const moModel_c* model) {
    touch();
    // A null model clears the stored path.
    m_routingComp = model ? model->pathName() : CString();
}

void moBaseRouteProperty_c::setBendPartModel(const moModel_c* model) {
    touch();
    m_bendModel = model ? model->pathName() : CString();
}

int moBaseRouteProperty_c::acceptsConfiguration(const moModel_c*, const CString& config) const {
    // Refused names are kept in lower case, so refusing "DN50" refuses "dn50" as well.
    CString key = config;
    key.MakeLower();
    return m_refusedConfigs.count(key.str()) ? 0 : 1;
}

void moBaseRouteProperty_c::refuseConfiguration(const CString& config) {
    touch();
    CString key = config;
    key.MakeLower();
    m_refusedConfigs.insert(key.str());
}

int moBaseRouteProperty_c::getCoveringData(moCoveringData_s* out) const {
    if (m_coverings.empty()) return 0;
    if (out) {
        *out = m_coverings.front();
        // Only the copy gets the count: with three plain coverings the caller receives the first
        // one with count 3.
        out->count = static_cast<int>(m_coverings.size());
    }
    return 1;
}

int moBaseRouteProperty_c::setCoveringData(int index, double inner, double outer) {
    if (index < 0 || index >= static_cast<int>(m_coverings.size())) return 0;
    touch();
    // Compared before the assignments, so setting the same diameters again leaves
    // coveringsAsBuilt() as it was. A real change moves the revision, say from 3 to 4, and bodies
    // marked built at 3 no longer count as current.
    if (m_coverings[index].innerDiameter != inner || m_coverings[index].outerDiameter != outer) ++m_coveringRevision;
    m_coverings[index].innerDiameter = inner;
    m_coverings[index].outerDiameter = outer;
    return 1;
}
