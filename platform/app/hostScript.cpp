/*
 * Turns a text script into a list of steps and plays them on the headless host. Reading cuts the
 * text into lines, checks their size, characters and quotes, and offers each line to groups of
 * verb parsers until one claims it; the first bad line fails the whole read and leaves no steps
 * behind. Playing walks the kept steps in order: a switch turns a step into host calls, then the
 * message queue is emptied before the next one. Optional checks of undo, of the model and of
 * expected refusals wrap around the step. Reading must come first, and playing needs a started
 * host.
 */
#include "app/hostScript.h"
#include "afx/CString.h"
#include "app/CAmApp.h"
#include "app/hostApplication.h"
#include "app/hostCommandsScript.h"
#include "app/hostDialogScript.h"
#include "app/hostDocSteps.h"
#include "app/hostDragScript.h"
#include "app/hostDrop.h"
#include "app/hostEditScript.h"
#include "app/hostHarnessScript.h"
#include "app/hostKeys.h"
#include "app/hostModelCheck.h"
#include "app/hostOutputs.h"
#include "app/hostReuseScript.h"
#include "app/hostRibbonScript.h"
#include "app/hostRouteDialogScript.h"
#include "app/hostRouteHooks.h"
#include "app/hostRouteOpsScript.h"
#include "app/hostRouting.h"
#include "app/hostScriptSupport.h"
#include "app/hostSelectScript.h"
#include "app/hostSlopeScript.h"
#include "app/hostSpoolScript.h"
#include "app/hostUiScript.h"
#include "app/hostVerbUndo.h"
#include "app/messageBox.h"
#include "app/qmlHost.h"
#include "app/uiEnvironment.h"
#include "com/variant.h"
#include "geom/mgPoint.h"
#include "geom/mgVector.h"
#include "log/hostLog.h"
#include "ui/CFileDialogEx.h"
#include "ui/CMainFrame.h"
#include "ui/dlgLoader.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoStack.h"
#include "win/messageQueue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

namespace {

using sv = std::string_view;

// Space and tab are the only blanks a line can hold: read drops the carriage return at a line's
// end and refuses the other control characters.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The answer is a view into the caller's characters, not a copy, so it lasts only as long as the
// text behind it.
sv trim(sv s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Takes the next word off the front of `rest`; `rest` keeps what follows,
// without leading blanks. A word in double quotes holds blanks.
sv nextWord(sv& rest) {
    // A quote counts only at the start of a word. For the line rest "Pipe 1" 0.2 the word is Pipe
    // 1 without its quotes and 0.2 stays in rest.
    if (!rest.empty() && rest.front() == '"') {
        // Without a closing quote the word is everything left and rest becomes empty. read refuses
        // an odd number of quotes, but a line such as a"b "c has an even number and still comes
        // here with its second word.
        const size_t close = rest.find('"', 1);
        sv w = rest.substr(1, close == sv::npos ? sv::npos : close - 1);
        rest = close == sv::npos ? sv() : trim(rest.substr(close + 1));
        return w;
    }
    // An empty rest gives an empty word; the verb parsers take that as an argument not given.
    size_t n = 0;
    while (n < rest.size() && !isBlank(rest[n])) ++n;
    sv w = rest.substr(0, n);
    rest = trim(rest.substr(n));
    return w;
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool validUtf8(sv s) {
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes the lead byte asks for. lo and hi bound the first
        // of them, since the special lead bytes narrow just that one.
        size_t n;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 are left out because they could only begin overlong forms of ASCII characters.
        if (b >= 0xC2 && b <= 0xDF) n = 1;
        else if (b >= 0xE0 && b <= 0xEF) {
            n = 2;
            // After E0 a second byte below A0 would be an overlong form; after ED one above 9F
            // would be a surrogate. ED A0 80, which would be U+D800, fails here because A0 is
            // greater than 9F.
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 3;
            // F0 followed by less than 90 would be overlong, and F4 followed by more than 8F would
            // pass U+10FFFF.
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else return false;
        // i + n is the index of the sequence's last byte. A lone C3 at the end of a one-byte text
        // gives 0 + 1 >= 1 and is refused before the loop could read past the end.
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if (k == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF)) return false;
        }
        i += n + 1;
    }
    return true;
}

// The words are matched in lower case only. digitsToo also lets 1 and 0 through, which the bool
// preference uses and playback and regression do not. *out is left alone when the word is neither.
bool parseOnOff(sv w, int* out, bool digitsToo) {
    if (w == "on" || (digitsToo && w == "1")) {
        *out = 1;
        return true;
    }
    if (w == "off" || (digitsToo && w == "0")) {
        *out = 0;
        return true;
    }
    return false;
}

// Accepts an ASCII letter or underscore followed by letters, digits and underscores, up to the
// length limit. invoke and state pass the name on to the add-in, so a malformed one is refused
// while reading instead of failing during play.
bool isMethodName(sv w) {
    if (w.empty() || w.size() > hostScript_c::maxMethodChars) return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(w[0])) return false;
    for (char c : w)
        if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

// A word quoted for an error message, cut short when long.
std::string quoted(sv w) {
    std::string s(w.substr(0, 40));
    if (w.size() > 40) s += "...";
    return "\"" + s + "\"";
}

// One line being parsed: its verb, the words after it and the step they
// make. Each group of verbs is parsed by a member of its own, which answers
// nothing for a verb not of its group, else the reason the line is bad (an
// empty string when it is good).
class lineParser_c {
public:
    // The initialisers run in the order the members are declared, not the order written here. rest
    // must stay declared before verb, since nextWord cuts the verb off the front of a rest that
    // already holds the line.
    lineParser_c(sv line, hostScriptStep_s* out) : rest(line), verb(nextWord(rest)), step(out) {}

    sv rest;
    sv verb;
    hostScriptStep_s* step;
    using v = hostScriptVerb_e;

    // The closing check of verbs with a fixed number of words. For the line "quit now" the verb is
    // cut off, rest is "now" and the answer is: unexpected "now" after quit.
    std::string noMore(const char* what) const {
        return rest.empty() ? std::string() : "unexpected " + quoted(rest) + " after " + what;
    }
    // Takes everything left on the line, which is why a path is the last argument of its verb and
    // may hold blanks without quotes. Quotes around it are not stripped and become part of the
    // path. With optional set, an empty rest is good and step->text stays empty; the step then
    // gives that its own meaning, as close does with the active document.
    std::string path(const char* what, bool optional) {
        if (rest.empty()) return optional ? std::string() : std::string(what) + " needs a document path";
        // The limit applies to the converted text, not to the UTF-8 bytes of the line.
        if (fromUtf8(std::string(rest)).size() > hostScript_c::maxPathChars)
            return "path longer than " + std::to_string(hostScript_c::maxPathChars) + " characters";
        step->text = std::string(rest);
        return {};
    }

    // open, activate and close: a document by its path.
    std::optional<std::string> documentVerb() {
        if (verb == "open") {
            step->verb = v::open;
            return path("open", false);
        }
        if (verb == "activate") {
            step->verb = v::activate;
            return path("activate", false);
        }
        if (verb == "close") {
            step->verb = v::close;
            return path("close", true);
        }
        return std::nullopt;
    }

    // invoke and state: a method of the add-in's object.
    std::optional<std::string> methodVerb() {
        if (verb == "invoke") {
            step->verb = v::invoke;
            sv m = nextWord(rest);
            if (m.empty()) return "invoke needs a method name";
            if (!isMethodName(m)) return "bad method name " + quoted(m);
            step->text = std::string(m);
            return noMore("the method name");
        }
        if (verb == "state") {
            step->verb = v::state;
            // The initialisers in one declaration run from left to right, so the words are taken
            // in their order on the line. The other parsers with several words rely on this too.
            // "state GetCount 3" leaves GetCount in text and 3 in value.
            sv m = nextWord(rest), n = nextWord(rest);
            if (m.empty() || n.empty()) return "state needs a method name and the expected answer";
            if (!isMethodName(m)) return "bad method name " + quoted(m);
            if (!scriptInt(n, &step->value)) return "expected answer " + quoted(n) + " is not an integer";
            step->text = std::string(m);
            return noMore("the expected answer");
        }
        return std::nullopt;
    }

    // pref, playback, regression and answer: the session's settings.
    std::optional<std::string> settingVerb() {
        if (verb == "pref") {
            sv kind = nextWord(rest), id = nextWord(rest);
            if (kind != "bool" && kind != "int" && kind != "string") return "pref kind must be bool, int or string";
            if (!scriptInt(id, &step->id) || step->id < 0) return "bad preference id " + quoted(id);
            // A string preference takes the rest of the line, blanks and quotes included. An empty
            // rest is accepted and sets an empty string, so there is no noMore check here.
            if (kind == "string") {
                step->verb = v::prefString;
                step->text = std::string(rest);
                return std::string();
            }
            sv val = nextWord(rest);
            if (kind == "bool") {
                step->verb = v::prefBool;
                if (!parseOnOff(val, &step->value, true)) return "bool preference takes 0, 1, on or off";
            } else {
                step->verb = v::prefInt;
                if (!scriptInt(val, &step->value)) return "int preference value " + quoted(val) + " is not an integer";
            }
            return noMore("the value");
        }
        if (verb == "playback" || verb == "regression") {
            step->verb = verb == "playback" ? v::playback : v::regression;
            sv val = nextWord(rest);
            if (!parseOnOff(val, &step->value, false)) return std::string(verb) + " takes on or off";
            return noMore("the value");
        }
        if (verb == "answer") {
            step->verb = v::answer;
            sv n = nextWord(rest);
            // The range is checked while reading, so a wrong number fails on its own line and not
            // later, when some message box takes the queued answer.
            if (!scriptInt(n, &step->value, 1, scriptLimits::maxMessageBoxAnswer))
                return "answer must be a message-box answer from 1 to " +
                       std::to_string(scriptLimits::maxMessageBoxAnswer);
            return noMore("the answer");
        }
        return std::nullopt;
    }

    // page: the answer to the next page the host shows.
    std::optional<std::string> pageVerb() {
        // Claims each line that begins with page: past this test it answers a reason or an empty
        // string, not nullopt. A parser with page forms of its own must therefore be asked before
        // this one.
        if (verb == "page") {
            step->verb = v::page;
            sv id = nextWord(rest), what = nextWord(rest);
            if (!scriptInt(id, &step->id) || step->id <= 0) return "bad page template id " + quoted(id);
            static const struct {
                const char* word;
                pageAnswer_s::kind_e kind;
                bool numbered;
            } answers[] = {
                {"ok", pageAnswer_s::ok, false},         {"cancel", pageAnswer_s::cancel, false},
                {"escape", pageAnswer_s::escape, false}, {"close", pageAnswer_s::closeBox, false},
                {"stay", pageAnswer_s::stay, false},     {"choose", pageAnswer_s::choose, true},
                {"action", pageAnswer_s::action, true},
            };
            if (what == "length") {
                // The length typed on the fixed-length page, and the kind of
                // record it makes: the page reads and checks them.
                step->kind = pageAnswer_s::pick;
                if (rest.empty()) return "page length needs a length in metres";
                // The length travels as a pick. "page 7 length 0.5" stores the text "length 0.5",
                // which runStep splits into the two names "length" and "0.5" for the page to read.
                step->text = "length " + std::string(rest);
                return std::string();
            }
            if (what == "pick") {
                step->kind = pageAnswer_s::pick;
                if (rest.empty()) return "page pick needs at least one name";
                step->text = std::string(rest);
                return std::string();
            }
            for (const auto& a : answers) {
                if (what != a.word) continue;
                step->kind = a.kind;
                // Only choose and action carry a number. "page 7 choose 2" gives id 7, kind choose
                // and value 2; "page 7 ok 2" fails in noMore because of the extra word.
                if (a.numbered) {
                    sv n = nextWord(rest);
                    if (!scriptInt(n, &step->value) || step->value < 1)
                        return std::string("page ") + a.word + " needs a number from 1";
                }
                return noMore("the page answer");
            }
            return "page answer must be ok, cancel, escape, close, stay, choose N, action N or pick NAME...";
        }
        return std::nullopt;
    }

    // key, start, quit, the checks of the log and the round trip, undo, save,
    // rebuild, pcf and files: the session's own steps.
    std::optional<std::string> sessionVerb() {
        if (verb == "key") {
            step->verb = v::key;
            sv k = nextWord(rest);
            step->value = static_cast<int>(hostKeys_c::keyCode(std::string(k)));
            // Zero is keyCode's answer for a word it does not know, so it doubles as the error
            // test.
            if (!step->value) return "key must be tab, enter or escape";
            return noMore("the key");
        }
        if (verb == "start") {
            step->verb = v::start;
            return noMore("start");
        }
        if (verb == "quit") {
            step->verb = v::quit;
            return noMore("quit");
        }
        if (verb == "check-roundtrip") {
            step->verb = v::checkRoundtrip;
            return noMore("check-roundtrip");
        }
        if (verb == "expect-refused") {
            step->verb = v::expectRefused;
            sv n = nextWord(rest);
            // The id must be above zero because play uses 0 for "no refusal expected"; an id of 0
            // would switch the expectation off.
            if (!scriptInt(n, &step->value) || step->value <= 0)
                return "expect-refused needs the id of the message the refusal shows";
            return noMore("the message id");
        }
        if (verb == "expect-last-log") {
            step->verb = v::expectLastLog;
            if (rest.empty()) return "expect-last-log needs the text of a log line";
            // Kept as written, quotes included, since runStep compares it with the whole newest
            // line. Blanks at the end of the script line are already trimmed off.
            step->text = std::string(rest);
            return std::string();
        }
        if (verb == "undo") {
            step->verb = v::undo;
            return noMore("undo");
        }
        if (verb == "save") {
            step->verb = v::save;
            return path("save", true);
        }
        if (verb == "rebuild") {
            step->verb = v::rebuild;
            return noMore("rebuild");
        }
        if (verb == "pcf") {
            step->verb = v::pcf;
            return path("pcf", false);
        }
        if (verb == "files" || verb == "file-digests") {
            step->verb = v::files;
            // file-digests: each file's contents digested too, so that a
            // rewrite at the same size tells.
            step->id = verb == "files" ? 0 : 1;
            const char* what = step->id ? "file-digests" : "files";
            if (rest.empty()) return std::string(what) + " needs a path pattern";
            return path(what, false);
        }
        return std::nullopt;
    }

    // The steps on a component or route by name, and command.
    std::optional<std::string> componentVerb() {
        if (verb == "add-cpoints" || verb == "remove-cpoints" || verb == "sketch" || verb == "records" ||
            verb == "edit-route") {
            // The last branch takes whatever the others did not match. A verb added to the
            // condition above needs a branch here too, or it would be parsed as edit-route.
            step->verb = verb == "add-cpoints"      ? v::addCpoints
                         : verb == "remove-cpoints" ? v::removeCpoints
                         : verb == "sketch"         ? v::sketch
                         : verb == "records"        ? v::records
                                                    : v::editRoute;
            sv n = nextWord(rest);
            if (n.empty()) return std::string(verb) + " needs a component name";
            step->name = std::string(n);
            // The option must be all that is left of the line. With "sketch Route1 live x" the
            // rest is "live x", which does not match, so noMore refuses the line.
            if (verb == "sketch" && rest == "live") {
                step->text = "live";
                rest = {};
            }
            if (verb == "edit-route" && rest == "picked") {
                step->text = "picked";
                rest = {};
            }
            return noMore("the name");
        }
        if (verb == "edit-sketch") {
            step->verb = v::editSketch;
            sv n = nextWord(rest);
            if (n.empty()) return "edit-sketch needs a route name";
            step->name = std::string(n);
            return noMore("the name");
        }
        if (verb == "command") {
            step->verb = v::command;
            if (!scriptInt(nextWord(rest), &step->id, 1, scriptLimits::maxCommandId))
                return "command needs a command id (1 to " + std::to_string(scriptLimits::maxCommandId) + ")";
            return noMore("the command id");
        }
        return std::nullopt;
    }

    // drop, add-fitting, file-dialog and drop-elbow: parts dropped on the route.
    std::optional<std::string> dropVerb() {
        if (verb == "drop") {
            step->verb = v::drop;
            sv n = nextWord(rest);
            if (n.empty()) return "drop needs a component name, a point and a part path";
            step->name = std::string(n);
            // Three coordinates are taken before the path because the path swallows the rest of
            // the line. "drop Route1 0 0.5 1 parts/tee 2" gives the name Route1, the point (0,
            // 0.5, 1) and the path "parts/tee 2".
            for (double& c : step->point) {
                sv w = nextWord(rest);
                if (!scriptNumber(w, &c)) return "drop point coordinate " + quoted(w) + " is not a length in metres";
            }
            return path("drop", false);
        }
        if (verb == "add-fitting") {
            step->verb = v::addFitting;
            for (double& c : step->point) {
                sv w = nextWord(rest);
                if (!scriptNumber(w, &c))
                    return "add-fitting point coordinate " + quoted(w) + " is not a length in metres";
            }
            return noMore("the point");
        }
        if (verb == "file-dialog") {
            step->verb = v::fileDialog;
            // The word cancel passes here as an ordinary path; runStep turns it into an empty
            // choice.
            return path("file-dialog", false);
        }
        if (verb == "drop-elbow") {
            step->verb = v::dropElbow;
            sv n = nextWord(rest);
            if (n.empty()) return "drop-elbow needs a component name, a point, a direction and a part path";
            step->name = std::string(n);
            // Six numbers in line order, the point first and the direction after it, read by one
            // loop so that they share one check and one message.
            for (double* c : {&step->point[0], &step->point[1], &step->point[2], &step->toward[0], &step->toward[1],
                              &step->toward[2]}) {
                sv w = nextWord(rest);
                if (!scriptNumber(w, c)) return "drop-elbow coordinate " + quoted(w) + " is not a number in range";
            }
            return path("drop-elbow", false);
        }
        return std::nullopt;
    }

    // bend-tables and bend-tables-page.
    std::optional<std::string> bendTablesVerb() {
        if (verb == "bend-tables") {
            step->verb = v::bendTables;
            sv n = nextWord(rest), rows = nextWord(rest);
            if (n.empty()) return "bend-tables needs a route name, a row kind and a path";
            step->name = std::string(n);
            if (!scriptInt(rows, &step->value) || step->value < 0 || step->value > 1)
                return "bend-tables row kind must be 0 (points) or 1 (bends)";
            return path("bend-tables", false);
        }
        if (verb == "bend-tables-page") {
            step->verb = v::bendTablesPage;
            sv n = nextWord(rest), format = nextWord(rest), rows = nextWord(rest), options = nextWord(rest);
            // Words are taken from the left, so if one is not given the last of them comes out
            // empty. Testing the last therefore covers the format and the row kind as well.
            if (n.empty() || options.empty())
                return "bend-tables-page needs a route name, a format, a row kind and options";
            step->name = std::string(n);
            if (!scriptInt(format, &step->id) || step->id < 0 || step->id > 2)
                return "bend-tables-page format must be 0, 1 or 2";
            if (!scriptInt(rows, &step->value) || step->value < 0 || step->value > 1)
                return "bend-tables-page row kind must be 0 (points) or 1 (bends)";
            // The letters may come in any order, and a lone - stands for none of them. It can be
            // stored as it is, because runStep merely looks for r, i and p in the text.
            if (options != "-" && options.find_first_not_of("rip") != sv::npos)
                return "bend-tables-page options are letters r, i and p, or -";
            step->text = std::string(options);
            return noMore("the options");
        }
        return std::nullopt;
    }

    // start-route, and expect-log and expect-no-log.
    std::optional<std::string> routeAndLogVerb() {
        if (verb == "start-route") {
            step->verb = v::startRoute;
            sv n = nextWord(rest), stub = nextWord(rest), bend = nextWord(rest);
            if (n.empty() || stub.empty() || bend.empty())
                return "start-route needs a component name, a stub length, a bend radius and a template path";
            step->name = std::string(n);
            struct length_s {
                sv text;
                const char* what;
                double* out;
            } lengths[] = {{stub, "stub length ", &step->stubLength}, {bend, "bend radius ", &step->bendRadius}};
            for (const length_s& l : lengths) {
                // The range given to scriptNumber starts at 0.0, so the test d > 0 after it is
                // what refuses a zero length. The step's field is written only once the number has
                // passed both.
                double d = 0;
                if (!scriptNumber(l.text, &d, 0.0, scriptLimits::maxStepLength) || !(d > 0))
                    return std::string(l.what) + quoted(l.text) + " is not a length in metres";
                *l.out = d;
            }
            return path("start-route", false);
        }
        if (verb == "expect-log" || verb == "expect-no-log") {
            step->verb = verb == "expect-log" ? v::expectLog : v::expectNoLog;
            if (rest.empty()) return std::string(verb) + " needs the text of a log line";
            step->text = std::string(rest);
            return std::string();
        }
        return std::nullopt;
    }

    // A verb the parser of another file of the script knows.
    using other_t = bool (*)(const std::string&, const std::string&, hostScriptStep_s*, std::string*);
    // The parser's true means that the verb is its own, whether the line is good or bad. A good
    // line comes back as an optional holding an empty string, which still ends the search in
    // parseLine.
    std::optional<std::string> other(other_t parse) {
        if (std::string error; parse(std::string(verb), std::string(rest), step, &error)) return error;
        return std::nullopt;
    }
};

// Parses one non-blank, non-comment line into *step; answers the reason when
// the line is bad, an empty string when it is good.
std::string parseLine(sv line, hostScriptStep_s* step) {
    lineParser_c p(line, step);
    // Each test asks whether a parser claimed the line, not whether it found a fault: an optional
    // with an empty string counts as true and ends the search with success.
    if (auto e = p.documentVerb()) return *e;
    if (auto e = p.methodVerb()) return *e;
    if (auto e = p.settingVerb()) return *e;
    // The spool parser gets these two verbs early because pageVerb claims each page line, even one
    // it finds bad, and select has a parser of its own further down. For other verbs the spool
    // parser is asked near the end.
    if (p.verb == "select" || p.verb == "page")
        if (auto e = p.other(parseHostSpoolLine)) return *e;
    if (auto e = p.other(parseHostSlopeLine)) return *e;
    if (auto e = p.pageVerb()) return *e;
    if (auto e = p.sessionVerb()) return *e;
    if (auto e = p.other(parseHostDragLine)) return *e;
    if (auto e = p.componentVerb()) return *e;
    for (auto parse : {parseHostReuseLine, parseHostSelectLine, parseHostHarnessLine})
        if (auto e = p.other(parse)) return *e;
    if (auto e = p.dropVerb()) return *e;
    if (auto e = p.bendTablesVerb()) return *e;
    if (auto e = p.routeAndLogVerb()) return *e;
    for (auto parse : {parseHostRibbonLine, parseHostUiLine, parseHostRouteOpLine, parseHostSpoolLine,
                       parseHostDialogLine, parseHostEditLine, parseHostRouteDialogLine, parseHostCommandsLine})
        if (auto e = p.other(parse)) return *e;
    return "unknown verb " + quoted(p.verb);
}

// A step that asks the host to do something, which the host may refuse:
// not one of the script's own checks or its end.
bool refusable(hostScriptVerb_e verb) {
    using v = hostScriptVerb_e;
    // A list of exceptions: a verb added to hostScriptVerb_e counts as refusable until it is named
    // here. read uses this to check what follows expect-refused, and play to decide whether a
    // failed step must have left the model unchanged.
    return verb != v::quit && verb != v::expectLog && verb != v::expectNoLog && verb != v::expectLastLog &&
           verb != v::expectRefused && verb != v::checkRoundtrip;
}

// What a step the script expects to be refused must leave as it found:
// what a save of the top assembly would write, its undo steps and the
// files. The refusal itself is the message box the step shows; a step
// that then fails ends there, as the person's action did.
struct refusalWitness_s {
    // Compared by address only, to tell whether the step put another document on top. saved and
    // steps are filled just when there is one.
    uiAssemblyDoc_c* top = nullptr;
    std::string saved;
    int steps = 0;
    size_t logFrom = 0;

    // Must run right before the step: whatever happens between this call and judge is put down to
    // the step. play calls it immediately before runStep.
    void take() {
        top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
        if (top) {
            saved = hostVerbUndo_c::savedState(top);
            steps = top->getUndoStack()->size();
        }
        // Marks the end of the log as it stands, so a message box or written file from an earlier
        // step is not taken for this one's.
        logFrom = hostLog_c::get().lines().size();
    }
    // Empty when the step was refused with message `id` and changed
    // nothing; else what went wrong.
    std::string judge(int id, bool ran, const std::string& why) const {
        // The blank at the end keeps a message id from matching a longer one: with id 12 the text
        // "message box 12 " does not fit a line that starts "message box 123 ".
        const std::string shown = "message box " + std::to_string(id) + " ";
        const auto& lines = hostLog_c::get().lines();
        bool told = false;
        for (size_t i = logFrom; i < lines.size(); ++i) {
            // rfind with position 0 tests whether the line starts with the text. A written file
            // ends the loop at once, so it is reported even when the expected message was shown.
            told = told || lines[i].rfind(shown, 0) == 0;
            if (lines[i].rfind("file written ", 0) == 0) return "the refused step wrote a file: " + lines[i];
        }
        // The step's own reason is added only when it failed. A step that ran has none to give,
        // and the fault is then just that the message did not appear.
        if (!told)
            return "the step was not refused with message " + std::to_string(id) + (ran ? std::string() : ": " + why);
        if (uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0) != top)
            return "the refused step changed the top document";
        // No top document before or after the step: there is no saved state or undo list to
        // compare, and the message alone decides.
        if (!top) return {};
        if (top->getUndoStack()->size() != steps) return "the refused step left an undo step";
        if (hostVerbUndo_c::savedState(top) != saved)
            return "the refused step changed what a save writes: " +
                   hostModelCheck_c::firstDifference(saved, hostVerbUndo_c::savedState(top));
        return {};
    }
};

// The text always starts with the eight hex digits, and a few common codes get words after them.
// E_FAIL gives "0x80004005 (failed)"; a code not listed here stays bare.
std::string hresultText(HRESULT hr) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(hr));
    std::string s = buf;
    if (hr == DISP_E_UNKNOWNNAME) s += " (unknown method)";
    else if (hr == DISP_E_MEMBERNOTFOUND) s += " (member not found)";
    else if (hr == DISP_E_BADPARAMCOUNT) s += " (wrong number of arguments)";
    else if (hr == DISP_E_EXCEPTION) s += " (exception)";
    else if (hr == E_FAIL) s += " (failed)";
    return s;
}

}  // namespace

std::string hostScript_c::lineError(int line, const std::string& why) {
    return scriptLineError(line, why);
}

int hostScript_c::read(const std::string& text, std::string* error) {
    m_steps.clear();
    m_hasStart = false;
    // Steps are gathered in a local list and moved to m_steps only after the last check. Since the
    // member was cleared above, a failed read leaves an empty script and not half of one.
    std::vector<hostScriptStep_s> steps;
    bool hasStart = false, hasQuit = false;
    int startLine = 0;

    sv all(text);
    if (all.size() > maxScriptBytes) {
        int line = 1;
        // Counts the line breaks inside the allowed bytes, so the error names the line on which
        // the limit is reached.
        for (size_t i = 0; i < maxScriptBytes; ++i)
            if (all[i] == '\n') ++line;
        return scriptLineFail(error, line, "script longer than " + std::to_string(maxScriptBytes) + " bytes");
    }
    int lineNo = 0;
    size_t pos = 0;
    // A last line without a line break is still read, and a break at the very end adds no empty
    // line, because pos then equals the size. Blank and comment lines count towards lineNo, which
    // keeps the numbers in step with an editor's.
    while (pos < all.size()) {
        size_t nl = all.find('\n', pos);
        sv line = all.substr(pos, nl == sv::npos ? sv::npos : nl - pos);
        pos = nl == sv::npos ? all.size() : nl + 1;
        if (++lineNo > maxLines)
            return scriptLineFail(error, lineNo, "more than " + std::to_string(maxLines) + " lines");
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // An editor's byte-order mark is not part of the first line.
        if (lineNo == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        if (line.size() > maxLineBytes)
            return scriptLineFail(error, lineNo, "line longer than " + std::to_string(maxLineBytes) + " bytes");
        for (char c : line) {
            // As a signed char the bytes of a UTF-8 sequence would be negative and pass for
            // control characters; the cast keeps them above 0x7F.
            auto b = static_cast<unsigned char>(c);
            if ((b < 0x20 && b != '\t') || b == 0x7F) {
                char buf[48];
                std::snprintf(buf, sizeof buf, "control character 0x%02X", b);
                return scriptLineFail(error, lineNo, buf);
            }
        }
        if (!validUtf8(line)) return scriptLineFail(error, lineNo, "not UTF-8 text");
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        // Comes after the comment test, so an apostrophe-like stray quote in a comment line does
        // no harm. It covers free text too: the text of an expect-log line needs its quotes in
        // pairs.
        if (std::count(line.begin(), line.end(), '"') % 2 != 0) return scriptLineFail(error, lineNo, "unpaired quote");

        hostScriptStep_s s;
        s.line = lineNo;
        std::string why = parseLine(line, &s);
        if (!why.empty()) return scriptLineFail(error, lineNo, why);
        // Both names are taken from the trimmed line and stored with the step, where the
        // hostVerbUndo_c object that play makes for it can find them.
        s.undoName = hostVerbUndo_c::stepNameOf(std::string(line));
        s.verbText = hostVerbUndo_c::verbOf(std::string(line));
        // Blank and comment lines never get this far, so they may follow quit. A second quit may
        // not.
        if (hasQuit) return scriptLineFail(error, lineNo, "nothing may follow quit");
        if (s.verb == hostScriptVerb_e::start) {
            if (hasStart)
                return scriptLineFail(error, lineNo,
                                      "start given twice (first on line " + std::to_string(startLine) + ")");
            hasStart = true;
            startLine = lineNo;
        }
        // The test after this one looks at the step before the current line, as s is not in the
        // list yet. Two expect-refused lines in a row fail there, because expect-refused is not
        // itself refusable.
        if (s.verb == hostScriptVerb_e::quit) hasQuit = true;
        // A refusal is a step's: only a step of the host can be refused.
        if (!steps.empty() && steps.back().verb == hostScriptVerb_e::expectRefused && !refusable(s.verb))
            return scriptLineFail(error, lineNo,
                                  "expect-refused on line " + std::to_string(steps.back().line) +
                                      " needs a step of the host to follow it");
        steps.push_back(std::move(s));
    }
    // The test inside the loop needs a following step to run at all, so an expect-refused at the
    // end of the script is caught here.
    if (!steps.empty() && steps.back().verb == hostScriptVerb_e::expectRefused)
        return scriptLineFail(error, steps.back().line, "expect-refused needs a step of the host to follow it");
    // The add-in answers automation calls only once it is loaded.
    if (hasStart)
        for (const auto& s : steps) {
            // Steps stand in line order, so the search can stop at the first one past start. A
            // script without start skips this check, since play loads the add-in before its first
            // step.
            if (s.line > startLine) break;
            if (s.verb == hostScriptVerb_e::invoke || s.verb == hostScriptVerb_e::state)
                return scriptLineFail(error, s.line,
                                      std::string(s.verb == hostScriptVerb_e::invoke ? "invoke" : "state") +
                                          " before start: the add-in is not loaded yet");
        }
    m_steps = std::move(steps);
    m_hasStart = hasStart;
    return 1;
}

int hostScript_c::play(std::string* error) {
    int firstLine = m_steps.empty() ? 1 : m_steps.front().line;
    if (!qmlHost_c::get().started()) return scriptLineFail(error, firstLine, "the host is not started");
    // A host calls InitUserDLL3 once: a host that plays a second script
    // already has its add-in.
    if (!m_hasStart && am_GetApp()->hostApplication()->addins().empty()) {
        if (qmlHost_c::get().loadAddin() < 0)
            return scriptLineFail(error, firstLine, "add-in not loaded: qmlrtadd or its InitUserDLL3 missing");
        // Messages posted while the add-in loaded are handled before the first step, as they are
        // between steps.
        messageQueue_c::get().pumpAll();
    }
    hostUndoCheck_c check;
    std::unique_ptr<hostModelCheck_c> ownCheck;
    if (m_check && !m_sharedCheck) ownCheck = std::make_unique<hostModelCheck_c>();
    // Null when model checking is off. A check shared by the caller is preferred, and one is made
    // here only when none was given; ownCheck keeps that one alive until play returns.
    hostModelCheck_c* const model = m_check ? (m_sharedCheck ? m_sharedCheck : ownCheck.get()) : nullptr;
    auto invariant = [&](int line, const std::string& why) { return scriptLineFail(error, line, "invariant: " + why); };
    // The check goes on past a step it fails, so one run tells every such
    // step (each on the error stream: the event log is the model's, and a
    // script's look at its newest line must not see the check); the first
    // is the run's failure.
    int checkedLine = 0;
    std::string checkedWhy;
    bool ended = false;
    // The message id the next step must be refused with (0: none).
    int refusal = 0;
    for (const auto& s : m_steps) {
        std::string why;
        if (s.verb == hostScriptVerb_e::expectRefused) {
            refusal = s.value;
            continue;
        }
        // The expectation is taken over and reset before the step runs, so it holds for this step
        // and does not carry over to the next.
        const int refusedWith = refusal;
        refusal = 0;
        // The end of a checked run: the plant saved and opened again.
        if (model && s.verb == hostScriptVerb_e::quit && !hostModelCheck_c::roundTrip(&why))
            return invariant(s.line, why);
        // Only one of the two checks watches a step: with a model check the simple undo check
        // stays out, here and after the step.
        if (model) model->before(s);
        else if (m_checkUndo) check.before(s);
        // Made before the step runs and finished after the queue is emptied, so what the step's
        // posted messages did falls in between. The paths that return early, and quit, do not
        // reach finish.
        hostVerbUndo_c undo(s);
        refusalWitness_s witness;
        if (refusedWith) witness.take();
        const bool ran = runStep(s, &why) != 0;
        if (refusedWith) {
            // The refusal may come from a posted message. A command step, for one, only posts its
            // command, so its message box is in the log only after the queue has been emptied.
            messageQueue_c::get().pumpAll();
            if (const std::string wrong = witness.judge(refusedWith, ran, why); !wrong.empty())
                return scriptLineFail(error, s.line, wrong);
            if (std::string wrong; model && !model->refused(s, &wrong)) return invariant(s.line, wrong);
        } else if (!ran) {
            // A failed round trip is a fault of the model and not of a host step, so it is
            // reported with the invariant wording and skips the check for refused steps.
            if (s.verb == hostScriptVerb_e::checkRoundtrip) return invariant(s.line, why);
            // A step the host refused leaves the plant as it found it,
            // whatever made it fail.
            if (model && refusable(s.verb)) {
                messageQueue_c::get().pumpAll();
                if (std::string wrong; !model->refused(s, &wrong))
                    return invariant(s.line, wrong + " (it failed: " + why + ")");
            }
            return scriptLineFail(error, s.line, why);
        }
        // Leaves the loop before the queue, undo and model calls below, since the host has been
        // shut down by this step. ended also tells the code after the loop that the round trip was
        // done before quitting.
        if (s.verb == hostScriptVerb_e::quit) {
            ended = true;
            break;
        }
        messageQueue_c::get().pumpAll();
        // ran can be false here: a step that was expected to be refused, and was, goes on through
        // the rest of the loop.
        undo.finish(ran ? 1 : 0);
        if (model) {
            if (!model->after(s, &why)) return invariant(s.line, why);
            continue;
        }
        if (m_checkUndo && !check.after(s, &why)) {
            std::fprintf(stderr, "undo check failed %s\n", scriptLineError(s.line, why).c_str());
            if (!checkedLine) {
                checkedLine = s.line;
                checkedWhy = why;
            }
        }
    }
    // Reached only when no step stopped the run. A step that fails outright returns its own error
    // at once, and an earlier undo failure is then seen on the error stream alone.
    if (checkedLine) return scriptLineFail(error, checkedLine, checkedWhy);
    // With a quit in the script the round trip already ran before it. Otherwise it runs now, and
    // the last step's line stands for it; an empty script has nothing to check.
    if (model && !ended && !m_steps.empty())
        if (std::string why; !hostModelCheck_c::roundTrip(&why)) return invariant(m_steps.back().line, why);
    return 1;
}

// Plays one step and answers 1, or 0 with the reason in *why. Steps such as answer, page and
// command only queue or post something, so their 1 means that it was accepted, not that it has
// taken effect.
int hostScript_c::runStep(const hostScriptStep_s& s, std::string* why) {
    CAmApp* app = am_GetApp();
    using v = hostScriptVerb_e;
    auto documentAt = [&](const std::string& path) -> uiModelDoc_c* {
        uiModelDoc_c* d = app->findDocument(CString(fromUtf8(path)));
        if (!d) *why = "document not open " + path;
        return d;
    };
    switch (s.verb) {
    case v::open: {
        hostLog_c& log = hostLog_c::get();
        // Marks where this call's log lines begin, so that a reason left by an earlier failed open
        // is not quoted.
        size_t before = log.lines().size();
        if (app->openDocument(CString(fromUtf8(s.text)))) return 1;
        // The host said why in its log; give the same reason.
        const std::string prefix = "document not opened ";
        for (size_t i = before; i < log.lines().size(); ++i)
            if (log.lines()[i].compare(0, prefix.size(), prefix) == 0) {
                *why = log.lines()[i];
                return 0;
            }
        *why = prefix + s.text;
        return 0;
    }
    case v::close: {
        uiModelDoc_c* d = s.text.empty() ? app->activeRecipeDoc() : documentAt(s.text);
        // A path that is not open has its reason from documentAt already; just the case without a
        // path needs one of its own.
        if (!d) {
            if (s.text.empty()) *why = "no active document to close";
            return 0;
        }
        if (!app->closeDocument(d)) {
            *why = "document not closed";
            return 0;
        }
        return 1;
    }
    case v::activate: {
        uiModelDoc_c* d = documentAt(s.text);
        if (!d) return 0;
        app->activateDocument(d);
        return 1;
    }
    case v::invoke: {
        CComVariant r;
        HRESULT hr = app->hostApplication()->callAddin(fromUtf8(s.text).c_str(), &r);
        // invoke looks at the result code only and ignores what the method answered; state is the
        // verb that compares the answer.
        if (FAILED(hr)) {
            *why = "invoke " + s.text + " failed: " + hresultText(hr);
            return 0;
        }
        return 1;
    }
    case v::state: {
        CComVariant r;
        HRESULT hr = app->hostApplication()->callAddin(fromUtf8(s.text).c_str(), &r);
        if (FAILED(hr)) {
            *why = "state " + s.text + " failed: " + hresultText(hr);
            return 0;
        }
        // The type must be a 32-bit integer as it comes. Nothing is converted, so a method that
        // answers a VT_BOOL fails here even if its value would fit.
        if (r.vt != VT_I4) {
            *why = "state " + s.text + " answered no int";
            return 0;
        }
        if (r.lVal != s.value) {
            *why = "state " + s.text + " answered " + std::to_string(r.lVal) + ", expected " + std::to_string(s.value);
            return 0;
        }
        return 1;
    }
    case v::prefBool: uiEnvironment_c::get()->setBOOL(s.id, s.value); return 1;
    case v::prefInt: {
        // The value is set before the hook runs, so the new allowance is in place when the notes
        // are written anew.
        uiEnvironment_c::get()->setInt(s.id, s.value);
        // The length notes of flattened routes show the allowance: the host
        // has them written anew when it is set.
        if (s.id == prefNoteLengthAllowance) {
            const int written = hostRouteHooks_c::noteLengthAllowanceChanged();
            if (written) hostLogLine("length notes written anew for " + std::to_string(written) + " flattened routes");
        }
        return 1;
    }
    case v::prefString: uiEnvironment_c::get()->setString(s.id, CString(fromUtf8(s.text))); return 1;
    case v::playback: app->setPlayBack(s.value != 0); return 1;
    case v::regression: app->setRegressionTest(s.value != 0); return 1;
    case v::answer: messageBoxResponder_c::get().queueAnswer(s.value); return 1;
    case v::page: {
        // kind was stored as a plain int by the parser from this same enum, which is what makes
        // the cast back valid.
        pageAnswer_s answer{static_cast<pageAnswer_s::kind_e>(s.kind), s.value, {}};
        // Runs for a pick alone; for the other kinds the condition is false from the start and
        // names stays empty. The text is cut again by nextWord, so "Pipe 1" in quotes is one name
        // and Tee after it a second.
        for (sv names = s.text; answer.kind == pageAnswer_s::pick;) {
            sv n = nextWord(names);
            if (n.empty()) break;
            answer.names.push_back(CString(fromUtf8(std::string(n))));
        }
        pageRegistry_c::get().queueAnswer(s.id, answer);
        return 1;
    }
    case v::key: hostKeys_c::press(static_cast<unsigned>(s.value)); return 1;
    case v::ui: return runHostUiStep(s, why);
    case v::drag: return runHostDragStep(s, why);
    case v::routeOp: return runHostRouteOpStep(s, why);
    case v::spool: return runHostSpoolStep(s, why);
    case v::reuse: return runHostReuseStep(s, why);
    case v::slope: return runHostSlopeStep(s, why);
    case v::ribbon: return runHostRibbonStep(s, why);
    case v::edit: return runHostEditStep(s, why);
    case v::select: return runHostSelectStep(s, why);
    case v::harness: return runHostHarnessStep(s, why);
    case v::commands: return runHostCommandsStep(s, why);
    case v::checkRoundtrip: return hostModelCheck_c::roundTrip(why);
    case v::expectRefused: return 1;  // played with the step it is for
    case v::start:
        if (qmlHost_c::get().loadAddin() < 0) {
            *why = "add-in not loaded: qmlrtadd or its InitUserDLL3 missing";
            return 0;
        }
        return 1;
    case v::expectLog:
        if (hostLog_c::get().contains(s.text)) return 1;
        *why = "the log holds no line \"" + s.text + "\"";
        return 0;
    case v::expectNoLog:
        if (!hostLog_c::get().contains(s.text)) return 1;
        *why = "the log holds the line \"" + s.text + "\"";
        return 0;
    case v::quit: qmlHost_c::get().shutdown(); return 1;
    case v::expectLastLog: {
        const auto& lines = hostLog_c::get().lines();
        // The whole line must match exactly, and it must be the newest one. Any line logged since
        // then, by the host or by a later step, makes this fail.
        if (!lines.empty() && lines.back() == s.text) return 1;
        *why =
            "the newest log line is \"" + (lines.empty() ? std::string() : lines.back()) + "\", not \"" + s.text + "\"";
        return 0;
    }
    case v::bendTables: {
        uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
        return hostOutputs_c::writeBendTables(top, CString(fromUtf8(s.name)), s.value, CString(fromUtf8(s.text)), why);
    }
    case v::bendTablesPage: {
        uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
        // Turns the option letters into 1 or 0 for the writer: "rp" gives 1, 0, 1 and "-" gives 0,
        // 0, 0.
        auto has = [&](char c) { return s.text.find(c) != std::string::npos ? 1 : 0; };
        return hostOutputs_c::writeBendTablesFromPage(top, CString(fromUtf8(s.name)), s.id, s.value, has('r'), has('i'),
                                                      has('p'), why);
    }
    case v::dialog: return runHostDialogStep(s, why);
    case v::routeDialog: return runHostRouteDialogStep(s, why);
    case v::fileDialog:
        CFileDialogEx::queueChoice(s.text == "cancel" ? CString() : CString(fromUtf8(s.text)));
        return 1;
    case v::save: return hostDocSteps_c::save(s.text, why);
    case v::rebuild: return hostDocSteps_c::rebuild(why);
    case v::pcf: return hostDocSteps_c::pipeOutputs(s.text, why);
    case v::files: return hostDocSteps_c::listFiles(s.text, why, s.id != 0);
    case v::command:
        // The command is only posted here. It runs when play empties the queue after this step, so
        // a step that depends on its effect can follow directly.
        if (!postCommandToMainWindow(static_cast<unsigned>(s.id))) {
            *why = "no main window to take command " + std::to_string(s.id);
            return 0;
        }
        return 1;
    case v::editSketch:
        return hostRouting_c::editRouteSketch(uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0),
                                              CString(fromUtf8(s.name)), why);
    case v::startRoute:
    case v::addCpoints:
    case v::removeCpoints:
    case v::undo:
    case v::drop:
    case v::sketch:
    case v::records:
    case v::editRoute:
    case v::dropElbow:
    case v::addFitting: {
        uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
        // One test for the whole group of cases, so the calls below it can count on a top
        // assembly.
        if (!top) {
            *why = "no top assembly";
            return 0;
        }
        CString name(fromUtf8(s.name));
        if (s.verb == v::startRoute)
            return hostRouting_c::startRoute(top, name, s.stubLength, s.bendRadius, CString(fromUtf8(s.text)), why);
        if (s.verb == v::addCpoints) return hostRouting_c::addConnectionPoints(top, name, why);
        if (s.verb == v::removeCpoints) return hostRouting_c::removeConnectionPoints(top, name, why);
        if (s.verb == v::sketch) return hostRouting_c::logSketch(top, name, why, s.text == "live");
        if (s.verb == v::records) return hostRouting_c::logRecords(top, name, why);
        if (s.verb == v::editRoute) return hostRouting_c::editRoute(top, name, why, s.text == "picked");
        if (s.verb == v::addFitting)
            return hostDrop_c::addFittingAt(top, mgPoint_c(s.point[0], s.point[1], s.point[2]), why);
        if (s.verb == v::dropElbow)
            return hostDrop_c::dropElbow(top, name, CString(fromUtf8(s.text)),
                                         mgPoint_c(s.point[0], s.point[1], s.point[2]),
                                         mgVector_c(s.toward[0], s.toward[1], s.toward[2]), why);
        if (s.verb == v::drop) {
            // A refusal the route showed in its message box is the person's
            // to read; the script goes on after it as the person would.
            bool told = false;
            // told turns a failed drop into a success when the route showed its refusal. Under
            // expect-refused the step then counts as run, and the witness finds the message in the
            // log.
            return hostDrop_c::dropPart(top, name, CString(fromUtf8(s.text)),
                                        mgPoint_c(s.point[0], s.point[1], s.point[2]), why, &told) ||
                   told;
        }
        // What is left after the tests above is undo. A verb added to this group of cases without
        // a test of its own would end up undoing a step.
        return hostRouting_c::undo(top, why);
    }
    }
    *why = "unknown step";
    // Reached by a verb that has no case above; it fails the script instead of passing the step
    // over in silence.
    return 0;
}
