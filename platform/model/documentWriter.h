#pragma once
#include "model/documentReader.h"

// Writes documents in the form the reader takes, so a saved document opens
// as the same model: the document's kind and title, its storages, a part's
// connection points, route points, custom properties and configurations, an
// assembly's components with their files (relative to the document's folder
// when they lie below it) and placements, and a route sub-assembly's route:
// kind, values, route sketch and the route's pipes and elbows.

// The document's bytes: JSON text, keys in a fixed order, numbers exact.
QMLAPI std::string documentBytes(const docData_s& doc, const std::wstring& path);
// Writes the document to path atomically (beside it, then renamed over
// it): the file holds the old bytes or the new ones, never a part. Answers
// false with *why when nothing was written.
QMLAPI bool saveDocumentFile(const std::wstring& path, const docData_s& doc, std::string* why);
// Whether saveDocumentFile would write the document: false with *why when
// it would refuse it. Nothing is written.
QMLAPI bool documentWouldSave(const std::wstring& path, const docData_s& doc, std::string* why);
