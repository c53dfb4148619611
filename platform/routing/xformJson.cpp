/*
 * Converts a placement to a flat JSON array and back. Both directions must agree on the order:
 * entries 0 to 8 are the rotation row by row, and 9 to 11 are the translation in x, y, z.
 */
#include "routing/xformJson.h"
#include "geom/mgXform.h"
#include "model/documentRead.h"

#include <nlohmann/json.hpp>

nlohmann::ordered_json xformToTwelveNumbers(const mgXform_c& x) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) a.push_back(x.rotationAt(r, c));
    const mgVector_c t = x.getTranslation();
    for (double v : {t.x(), t.y(), t.z()}) a.push_back(v);
    return a;
}

bool xformFromTwelveNumbers(const nlohmann::json& j, double limit, mgXform_c* out) {
    double v[12];
    if (!documentNumbers(j, 12, limit, v)) return false;
    *out = mgXform_c(mgVector_c(v[0], v[1], v[2]), mgVector_c(v[3], v[4], v[5]), mgVector_c(v[6], v[7], v[8]),
                     mgVector_c(v[9], v[10], v[11]));
    return true;
}
