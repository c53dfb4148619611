#pragma once
// A placement kept in a document as twelve numbers: the rows of its
// rotation, then its translation.
#include <nlohmann/json_fwd.hpp>

class mgXform_c;

nlohmann::ordered_json xformToTwelveNumbers(const mgXform_c& x);
// False, leaving out as it was, unless j is twelve finite numbers of at most
// limit in size.
bool xformFromTwelveNumbers(const nlohmann::json& j, double limit, mgXform_c* out);
