#pragma once
#include <map>
#include <string>

// The route document's open-model cache keeps the part documents a rebuild
// inserted parts from, by lower-case full path (and, for documents the
// elbow step found open, by file name). A document the cache opened itself
// is noted again under this prefix, so that emptying the cache closes that
// document and no other.
inline const std::wstring kOpenedByModelCache = L"|opened|";

// Closes the documents the cache opened that are still open, and empties it.
void emptyOpenModelCache(std::map<std::wstring, void*>* cache);
