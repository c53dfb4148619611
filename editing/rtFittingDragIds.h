#pragma once

// Message ids of the fitting drag customisations.
inline constexpr unsigned msgFittingIsMated = 12684;       // rotation check code 2
inline constexpr unsigned msgFittingCannotRotate = 12685;  // rotation check codes 0, 4 and unknown
inline constexpr unsigned msgFittingIsDriven = 12686;      // rotation check code 1
inline constexpr unsigned msgFittingIsFixed = 12748;       // rotation check code 3
inline constexpr unsigned msgFittingCannotMove = 12749;    // translation check, flattened route
inline constexpr unsigned msgTooManyComponents = 58941;    // three or more components selected
inline constexpr unsigned msgFittingsNotConnected = 58942;
inline constexpr unsigned msgComponentHasMates = 58984;
inline constexpr unsigned msgBranchBetweenFittings = 59013;
inline constexpr unsigned msgInLineFittingRotation = 59552;

// The name of the rollback guard of a drag's sketch changes.
inline constexpr const wchar_t* kRoutingInternalDrag = L"Routing internal drag";
