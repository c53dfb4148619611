#pragma once
// The mates of an assembly as a document holds them: each mate with its
// name, kind, alignment and entities; an entity names its component by the
// names on the way down from the assembly (none: the assembly's own
// geometry) and its geometry by name, or a sketch curve by its entity id.
// Used by the document reader and writer only.
#include <nlohmann/json_fwd.hpp>
#include <string>

class moModel_c;

// The list, or null when no mate can be written (none, or all of them name
// components outside the assembly or deleted ones).
nlohmann::ordered_json matesToJson(const moModel_c& model);
// Adds the mates to a model whose components are resolved. A mate naming a
// component the assembly no longer holds is left out (logged as "mate
// unresolved NAME"); a malformed list answers false with *why.
bool matesFromJson(const nlohmann::json& list, moModel_c* model, std::string* why);
