#pragma once

// The event log's line for a string id loaded without a text (the user
// sees "#<id>"), followed by the id: a checked run reads it as a breach.
inline constexpr char kStringWithoutText[] = "string without text ";
