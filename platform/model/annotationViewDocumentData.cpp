/*
 * Writes a model's annotation views to JSON and reads them back. A view's transform isn't stored:
 * the writer looks for the standard view with an equal transform and stores its number, and the
 * reader asks the model class for that view's transform again. The reader builds all views in a
 * local list and touches the model only once the whole section has passed its checks.
 */
#include "model/annotationViewDocumentData.h"
#include "afx/CString.h"
#include "log/utf8.h"
#include "model/documentLimits.h"
#include "model/documentRead.h"
#include "model/moAnnotationView.h"
#include "model/moDetailCabinet.h"
#include "model/moModel.h"

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {
constexpr const char* kKey = "annotationViews";

// The standard view whose transform the view has; 0 for none.
int standardOf(const moAnnotationView_c& view) {
    // The numbers are tried in rising order, so the lowest match is the answer.
    for (int n = 1; n <= 6; ++n) {
        mgXform_c x;
        if (moModel_c::getStandardView(n, nullptr, &x) && x.equals(view.getModelToView(), -1.0)) return n;
    }
    return 0;
}

// The section this reader's refusals name.
constexpr std::string_view kSection = "annotation views";
}  // namespace

void annotationViewsToJson(const moModel_c& model, ordered_json& doc) {
    // Without views the key is left out altogether, which the reader accepts as a document with
    // nothing to restore.
    if (model.getAnnotationViews().empty()) return;
    ordered_json views = ordered_json::array();
    for (const auto& v : model.getAnnotationViews())
        views.push_back({{"name", toUtf8(v->getName().str())},
                         {"id", v->getId()},
                         {"standard", standardOf(*v)},
                         {"zoom", v->getZoom()}});
    doc[kKey] = {{"current", model.getCurrentViewId()}, {"views", std::move(views)}};
}

bool readAnnotationViews(const json& doc, moModel_c* model, std::string* why) {
    if (!doc.contains(kKey)) return true;
    const json& o = doc[kKey];
    // Each key is tested with contains first, because operator[] on a const json must not be given
    // a key that is absent.
    if (!o.is_object() || !o.contains("views") || !o["views"].is_array() || o["views"].size() > kMaxDocumentItems ||
        !o.contains("current") || !o["current"].is_number_integer())
        return documentFail(why, kSection, "must be an object with \"current\" and \"views\"");
    std::vector<std::unique_ptr<moAnnotationView_c>> read;
    std::set<int> ids;
    for (const json& v : o["views"]) {
        if (!v.is_object() || !v.contains("name") || !v["name"].is_string() || v["name"].get<std::string>().empty() ||
            v["name"].get<std::string>().size() > kMaxDocumentName || !v.contains("id") ||
            !v["id"].is_number_integer() || !v.contains("standard") || !v["standard"].is_number_integer() ||
            !v.contains("zoom") || !v["zoom"].is_number())
            return documentFail(why, kSection, "a view needs its \"name\", \"id\", \"standard\" and \"zoom\"");
        const int64_t id = v["id"].get<int64_t>(), standard = v["standard"].get<int64_t>();
        const double zoom = v["zoom"].get<double>();
        mgXform_c x;
        // The range is checked before the cast to int, and insert answers false in second when an
        // earlier view already took the id.
        if (id < 1 || id > 1000000 || !ids.insert(static_cast<int>(id)).second)
            return documentFail(why, kSection, "a view's id must be a new number from 1");
        // This call both checks the number and fills x, which the view gets below.
        if (!moModel_c::getStandardView(static_cast<int>(standard), nullptr, &x))
            return documentFail(why, kSection, "a view looks along a standard view 1 to 6");
        if (!std::isfinite(zoom) || !(zoom > 0.0)) return documentFail(why, kSection, "a view's zoom must be above 0");
        auto view =
            std::make_unique<moAnnotationView_c>(CString(fromUtf8(v["name"].get<std::string>())), static_cast<int>(id));
        view->setModelToView(x);
        view->setZoom(zoom);
        read.push_back(std::move(view));
    }
    const int64_t current = o["current"].get<int64_t>();
    // 0 stands for no current view and needs no match; another number must be the id of a view
    // just read.
    if (current != 0 && !ids.count(static_cast<int>(current)))
        return documentFail(why, kSection, "\"current\" names no view");
    // Each view comes back with its feature in the detail cabinet.
    for (auto& v : read) model->getDetailCabinet()->addAnnotationViewFeature(*model->addAnnotationView(std::move(v)));
    // Set last, when the view it names is already in the model.
    model->setCurrentViewId(static_cast<int>(current));
    return true;
}
