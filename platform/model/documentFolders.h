#pragma once
// The folders of an assembly's feature tree as a document holds them: each
// folder in tree order with its name and members (components by name,
// found in the assembly's tree, its own components first); a spool folder
// also with its spool and adjoining components, colours and route segments
// (the route component's name and the index of the segment's first route
// line). Used by the document reader and writer only.
#include <nlohmann/json_fwd.hpp>
#include <string>

class moModel_c;

nlohmann::ordered_json featureFoldersToJson(const moModel_c& model);
// Adds the folders to a model whose components are resolved. A member or
// segment that the tree no longer holds is left out (logged as "folder
// member unresolved NAME"); a malformed list answers false with *why.
bool featureFoldersFromJson(const nlohmann::json& list, moModel_c* model, std::string* why);
