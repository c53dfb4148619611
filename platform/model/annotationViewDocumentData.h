#pragma once
// The annotation views of a model (the views its notes live in), with the
// model's current view:
//   "annotationViews": {"current": ID,
//                       "views": [{"name": NAME, "id": ID, "standard": N, "zoom": Z}...]}
// A view looks along the model's standard view N (1 to 6), whose transform
// it takes again on reading.
#include <nlohmann/json_fwd.hpp>
#include <string>

class moModel_c;

// Adds the model's annotation views; nothing for a model without one.
void annotationViewsToJson(const moModel_c& model, nlohmann::ordered_json& doc);
// Reads them back; false with the reason on bad data, and then the model
// keeps none.
bool readAnnotationViews(const nlohmann::json& doc, moModel_c* model, std::string* why);
