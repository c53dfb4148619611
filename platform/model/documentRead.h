#pragma once
// The layer every reader of the stand-in's documents stands on: one way to
// refuse, and one set of number readers with one set of limits
// (documentLimits.h). A reader that refuses says why, and fills nothing it
// was handed. The script readers refuse through documentFail too (the
// script's line is their section), and read their numbers within the same
// limits (app/hostScriptSupport.h).
#include "model/documentLimits.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// A refusal: *why (when given) says what is wrong, after the name of the
// document's section when the reader names one ("olets: ..."). Answers
// false, for the reader to return.
inline bool documentFail(std::string* why, std::string_view section, const std::string& text) {
    if (why) *why = section.empty() ? text : std::string(section) + ": " + text;
    return false;
}
inline bool documentFail(std::string* why, const std::string& text) {
    return documentFail(why, {}, text);
}

// A finite number of at most `bound` in size (kMaxDocumentCoordinate for a
// length or a coordinate, kMaxDocumentNumber for any other number).
inline bool documentNumber(const nlohmann::json& v, double bound, double* out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > bound) return false;
    *out = d;
    return true;
}

// n numbers of a list, each as documentNumber reads it.
inline bool documentNumbers(const nlohmann::json& v, size_t n, double bound, double* out) {
    if (!v.is_array() || v.size() != n) return false;
    double read[16];
    if (n > 16) return false;
    for (size_t i = 0; i < n; ++i)
        if (!documentNumber(v[i], bound, &read[i])) return false;
    for (size_t i = 0; i < n; ++i) out[i] = read[i];
    return true;
}

// A whole number from lo to hi. A number past the range of int64 is
// refused, not wrapped into it.
inline bool documentInt(const nlohmann::json& v, int64_t lo, int64_t hi, int64_t* out) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return false;
    const int64_t i = v.get<int64_t>();
    if (i < lo || i > hi) return false;
    *out = i;
    return true;
}
