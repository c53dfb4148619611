/*
 * Turns the words of a script line into checked values and gives failures one shared form. The
 * readers take words from a line's stream, and the number parsers accept a word only as a whole,
 * writing their result only on success. Route steps then look up the route being edited through
 * the top assembly, and a sketch change is held in a guard object that rolls it back unless it is
 * kept.
 */
#include "app/hostScriptSupport.h"
#include "app/hostRouteHooks.h"
#include "model/documentRead.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "ui/skUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoStack.h"

#include <charconv>
#include <cmath>

// A script refuses as a document does: the place (its line) before the
// reason.
int scriptFail(std::string* why, const std::string& text) {
    return documentFail(why, text) ? 1 : 0;
}

std::string scriptLineError(int line, const std::string& why) {
    std::string error;
    documentFail(&error, "line " + std::to_string(line), why);
    return error;
}

int scriptLineFail(std::string* error, int line, const std::string& why) {
    return documentFail(error, "line " + std::to_string(line), why) ? 1 : 0;
}

std::string restOfLine(std::istringstream& in) {
    std::string r;
    std::getline(in >> std::ws, r);
    return r;
}

// from_chars stops at the first character it can't use, so the end pointer must reach the word's
// end: "2.5" passes, "2.5m" and "+2.5" do not. It also reads "inf" and "nan", hence the isfinite
// test.
bool scriptNumber(std::string_view w, double* out) {
    double v = 0.0;
    if (w.empty() || w.size() > 32) return false;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v) || std::fabs(v) > scriptLimits::maxNumber)
        return false;
    *out = v;
    return true;
}

bool scriptNumber(std::string_view w, double* out, double lo, double hi) {
    double v = 0.0;
    if (!scriptNumber(w, &v) || v < lo || v > hi) return false;
    *out = v;
    return true;
}

bool scriptInt(std::string_view w, int* out) {
    int v = 0;
    if (w.empty()) return false;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size()) return false;
    *out = v;
    return true;
}

bool scriptColour(std::string_view w, int* out) {
    const bool hex = w.size() > 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X');
    if (hex) w.remove_prefix(2);
    int v = 0;
    // The minus sign is refused here because from_chars would take it for a signed int, even after
    // the 0x prefix is cut off: "0x-1" fails, while "0xFF" gives 255.
    if (w.empty() || w.front() == '-') return false;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v, hex ? 16 : 10);
    if (ec != std::errc() || p != w.data() + w.size() || v > scriptLimits::maxColour) return false;
    *out = v;
    return true;
}

bool scriptInt(std::string_view w, int* out, int lo, int hi) {
    int v = 0;
    if (!scriptInt(w, &v) || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// On failure the numbers before the bad word are already in out. A line that runs short yields an
// empty word, which scriptNumber refuses.
bool readScriptNumbers(std::istringstream& in, double* out, int n) {
    for (int i = 0; i < n; ++i) {
        std::string w;
        in >> w;
        if (!scriptNumber(w, &out[i])) return false;
    }
    return true;
}

std::string scriptWord(std::istringstream& in) {
    std::string w;
    in >> std::ws;
    if (in.peek() != '"') {
        in >> w;
        return w;
    }
    in.get();
    std::getline(in, w, '"');
    return w;
}

std::vector<std::string> scriptWords(std::istringstream& in) {
    std::vector<std::string> words;
    // Skipping blanks before each test ends the loop at trailing spaces instead of adding an empty
    // word; a quoted "" still counts as one.
    for (in >> std::ws; in.good() && in.peek() != std::char_traits<char>::eof(); in >> std::ws)
        words.push_back(scriptWord(in));
    return words;
}

// The fields are filled even when the answer is false, and may then be null.
bool findEditedRoute(editedRoute_s* e, std::string* why) {
    e->top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    e->routeDoc = e->top ? e->top->getActiveRoute() : nullptr;
    e->model = e->top ? e->top->getEditTargetModel() : nullptr;
    e->route = routeOfModel(e->model);
    e->sketch = e->route ? e->route->getRouteSketch() : nullptr;
    if (!e->routeDoc || !e->sketch || !hostRouteHooks_c::isRouteDocument(e->routeDoc)) {
        if (why) *why = "no route is being edited";
        return false;
    }
    return true;
}

scriptSketchStep_c::scriptSketchStep_c(uiAssemblyDoc_c* doc, sgSketch* sketch, const wchar_t* name)
    : m_doc(doc), m_undo(new skUndoObject(doc, sketch, CString(name), 0, nullptr, 1)) {}

// Without keep(), leaving the scope undoes the sketch change, so a step that returns early on
// failure leaves none behind.
scriptSketchStep_c::~scriptSketchStep_c() {
    if (!m_undo) return;
    m_undo->undo();
    delete m_undo;
}

void scriptSketchStep_c::keep() {
    m_doc->getUndoStack()->push(m_undo);
    // The undo stack holds the object now; clearing the pointer stops the destructor from undoing
    // and deleting it.
    m_undo = nullptr;
}
