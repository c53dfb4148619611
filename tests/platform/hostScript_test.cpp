/*
 * Checks a host script from its text to its effect on the host. The reader tests pass text to
 * hostScript_c::read without starting a host and compare either the exact error or the steps it
 * yields. The player tests run through a fixture that starts the host, reads the script and plays
 * its steps in order, stopping at the first step that fails. They then look at the host log, the
 * open documents and the environment values to see what the steps did. Reading comes before
 * playing, so a malformed line anywhere stops a script before its first step runs.
 */
#include "app/CAmApp.h"
#include "app/hostScript.h"
#include "app/messageBox.h"
#include "app/qmlHost.h"
#include "app/uiEnvironment.h"
#include "support/hostFixture.h"
#include "ui/uiModelDoc.h"

#include <string>
#include <vector>

namespace {
using v = hostScriptVerb_e;

// Gives the error of a script that should be refused, or the word "read" when it is accepted.
// Expected errors begin with "line N: ", so "read" cannot be mistaken for one. A wrongly accepted
// script therefore shows up in the comparison as "read" against the missing message, and the limit
// test uses the same word to assert success.
std::string readError(const std::string& text) {
    // A new reader for each call, so no step or start flag of an earlier script can influence the
    // result.
    hostScript_c s;
    std::string err;
    if (s.read(text, &err)) return "read";
    // Non-fatal on purpose: this function returns a string, and gtest's ASSERT macros work only in
    // functions that return void. The error text still reaches the caller when this check fails.
    EXPECT_TRUE(s.steps().empty()) << "a refused script keeps no steps";
    return err;
}
}  // namespace

// Every malformed line stops the read with its line number; the whole
// script is refused.
TEST(hostScriptReader, BadLinesAreRefusedWithLineAndReason) {
    const std::string longLine(hostScript_c::maxLineBytes + 1, 'x');
    // The path is "C:\" plus maxPathChars letters, 263 characters against a limit of 260. The line
    // as a whole stays far below the 4096 bytes a line may have, so the path limit is the one that
    // answers.
    const std::string longPath = "open C:\\" + std::string(hostScript_c::maxPathChars, 'p');
    // One refused script and the complete message expected for it. The message is compared as a
    // whole, so rewording an error in the reader means changing its row here.
    struct case_s {
        // A std::string rather than a char pointer, because one row holds a zero byte in the
        // middle of its text and would otherwise end there.
        std::string script;
        std::string error;
    };
    const case_s cases[] = {
        {"launch", "line 1: unknown verb \"launch\""},
        {"# ok\n\nOpen C:\\a.qmlprt", "line 3: unknown verb \"Open\""},
        {"open", "line 1: open needs a document path"},
        {"open   \t", "line 1: open needs a document path"},
        {"activate", "line 1: activate needs a document path"},
        {longPath, "line 1: path longer than 260 characters"},
        {"invoke", "line 1: invoke needs a method name"},
        {"invoke On-Route", "line 1: bad method name \"On-Route\""},
        {"invoke 9Lives", "line 1: bad method name \"9Lives\""},
        {"invoke OnAutoRoute now", "line 1: unexpected \"now\" after the method name"},
        {"state OnAutoRouteUpdate", "line 1: state needs a method name and the expected answer"},
        {"state OnAutoRouteUpdate yes", "line 1: expected answer \"yes\" is not an integer"},
        {"state OnAutoRouteUpdate 99999999999", "line 1: expected answer \"99999999999\" is not an integer"},
        {"state OnAutoRouteUpdate 1 2", "line 1: unexpected \"2\" after the expected answer"},
        {"pref float 3 1.5", "line 1: pref kind must be bool, int or string"},
        {"pref bool", "line 1: bad preference id \"\""},
        {"pref int -3 4", "line 1: bad preference id \"-3\""},
        {"pref bool 3 yes", "line 1: bool preference takes 0, 1, on or off"},
        {"pref int 1229 +4", "line 1: int preference value \"+4\" is not an integer"},
        {"pref int 1229 4 5", "line 1: unexpected \"5\" after the value"},
        {"playback 1", "line 1: playback takes on or off"},
        {"regression", "line 1: regression takes on or off"},
        {"playback on off", "line 1: unexpected \"off\" after the value"},
        {"answer", "line 1: answer must be a message-box answer from 1 to 11"},
        {"answer 0", "line 1: answer must be a message-box answer from 1 to 11"},
        {"answer 12", "line 1: answer must be a message-box answer from 1 to 11"},
        {"start now", "line 1: unexpected \"now\" after start"},
        {"page 9683",
         "line 1: page answer must be ok, cancel, escape, close, stay, choose N, action N or pick NAME..."},
        {"page 7263 pick", "line 1: page pick needs at least one name"},
        {"key space", "line 1: key must be tab, enter or escape"},
        {"key tab tab", "line 1: unexpected \"tab\" after the key"},
        {"page x ok", "line 1: bad page template id \"x\""},
        {"page 9683 choose", "line 1: page choose needs a number from 1"},
        {"page 9683 choose 0", "line 1: page choose needs a number from 1"},
        {"page 7263 stay now", "line 1: unexpected \"now\" after the page answer"},
        {"quit 0", "line 1: unexpected \"0\" after quit"},
        {"rebuild Route1", "line 1: unexpected \"Route1\" after rebuild"},
        {"files", "line 1: files needs a path pattern"},
        {"expect-log", "line 1: expect-log needs the text of a log line"},
        {"driving", "line 1: driving needs NAME or NAME state"},
        {"driving J4 now", "line 1: driving needs NAME or NAME state"},
        {"api-splice-part SP-1 1 1 0 0 0",
         "line 1: api-splice-part needs NAME BOM TABLE X Y Z PATH (flags 0 or 1, metres)"},
        {"api-splice-part SP-1 2 1 0 0 0 C:\\a.qmlprt",
         "line 1: api-splice-part needs NAME BOM TABLE X Y Z PATH (flags 0 or 1, metres)"},
        {"standard-cable  ", "line 1: standard-cable needs a name"},
        {"clip-line Clamp-1", "line 1: clip-line needs NAME AXIS"},
        {"clip-line Clamp-1 Axis1 more", "line 1: clip-line needs NAME AXIS"},
        {"sketch-spline 0 0 0 0.1 0",
         "line 1: sketch-spline needs 2 to 16 positions X Y Z (metres), each apart from the one before"},
        {"sketch-spline 0 0 0 0 0 0",
         "line 1: sketch-spline needs 2 to 16 positions X Y Z (metres), each apart from the one before"},
        {"sketch-spline 0 0 0 nan 0 0",
         "line 1: sketch-spline needs 2 to 16 positions X Y Z (metres), each apart from the one before"},
        {"expect-no-log  ", "line 1: expect-no-log needs the text of a log line"},
        {"ribbon-cable \t ", "line 1: ribbon-cable NAME"},
        {"start\nopen C:\\a.qmlprt\nstart", "line 3: start given twice (first on line 1)"},
        {"quit\n# end\n\nclose", "line 4: nothing may follow quit"},
        {"open C:\\a.qmlprt\ninvoke OnAutoRoute\nstart", "line 2: invoke before start: the add-in is not loaded yet"},
        {"state OnAutoRouteUpdate 1\nstart", "line 1: state before start: the add-in is not loaded yet"},
        // Text the reader refuses whatever the verb.
        {"open C:\\a\x01.qmlprt", "line 1: control character 0x01"},
        {"quit\r\r", "line 1: control character 0x0D"},
        {"open C:\\a.qmlprt\nclose\x7F", "line 2: control character 0x7F"},
        {std::string("start\nopen C:\\a\0.qmlprt", 23), "line 2: control character 0x00"},
        {"open C:\\caf\xE9.qmlprt", "line 1: not UTF-8 text"},
        {"open C:\\\xC0\xAF.qmlprt", "line 1: not UTF-8 text"},
        {"open C:\\\xED\xA0\x80.qmlprt", "line 1: not UTF-8 text"},
        {"open C:\\a\xE2\x82", "line 1: not UTF-8 text"},
        {"start\n" + longLine, "line 2: line longer than 4096 bytes"},
        {"route-hook drag-over 0 0", "line 1: route-hook drag-over needs X Y Z and a part's PATH"},
        {"route-hook drag-over 0 0 0.2", "line 1: route-hook drag-over needs X Y Z and a part's PATH"},
        {"route-hook drag-over x 0 0 C:\\a.qmlprt", "line 1: route-hook drag-over needs X Y Z and a part's PATH"},
        {"route-hook drag-over 0 0 0 C:\\" + std::string(hostScript_c::maxPathChars, 'p'),
         "line 1: route-hook drag-over needs X Y Z and a part's PATH"},
        // Picks of the piping and flattened-route commands.
        {"select-tube-body Route1", "line 1: select-tube-body needs a route component and a body name"},
        {"select-tube-body a b c", "line 1: select-tube-body needs a route component and a body name"},
        {"select-route-parts", "line 1: select-route-parts needs a route component and a tube part component"},
        {"covering-data fixed", "line 1: covering-data needs plain or fixed and a covering name"},
        {"covering-data thick Loom", "line 1: covering-data needs plain or fixed and a covering name"},
        // Only a plain covering is skipped; a fixed-length one is cut to its segment.
        {"covering-data fixed Braid skip", "line 1: covering-data needs plain or fixed and a covering name"},
        {"covering-data plain Sleeve keep", "line 1: covering-data needs plain or fixed and a covering name"},
        {"select-flat-line", "line 1: select-flat-line needs a route segment id"},
        {"select-flat-line -2", "line 1: select-flat-line segment id must be a whole number from 0"},
        {"select-flat-line 3x", "line 1: select-flat-line segment id must be a whole number from 0"},
        {"select-flat-line 99999999999", "line 1: select-flat-line segment id must be a whole number from 0"},
        {"move-copy 0.1", "line 1: move-copy needs DX DY (metres)"},
        {"move-copy 0.1 nan", "line 1: move-copy distances must be numbers of metres up to 1000"},
        {"move-copy 1e9 0", "line 1: move-copy distances must be numbers of metres up to 1000"},
        {"select-route-component", "line 1: select-route-component needs a component name"},
        // Picks and pointer lines of the route commands.
        {"press 0 0", "line 1: press needs X Y Z"},
        {"release 0 0 0 x", "line 1: release needs X Y Z"},
        {"select-at 0 0 nan", "line 1: select-at needs X Y Z"},
        {"select-contour 0 0 0 0", "line 1: select-contour needs X Y Z"},
        {"select-clear now", "line 1: select-clear takes nothing"},
        {"drop-component V1 0 0 0 0 0 C:\\a.qmlprt", "line 1: drop-component needs NAME X Y Z DX DY DZ PATH"},
        {"drop-component V1 0 0 0 0 0 1", "line 1: drop-component needs a part path"},
        {"command", "line 1: command needs a command id (1 to 65535)"},
        {"command 0", "line 1: command needs a command id (1 to 65535)"},
        {"command 65536", "line 1: command needs a command id (1 to 65535)"},
        {"command 32190 now", "line 1: unexpected \"now\" after the command id"},
        {"edit-sketch", "line 1: edit-sketch needs a route name"},
        {"edit-sketch Route1 now", "line 1: unexpected \"now\" after the name"},
        {"edit-route", "line 1: edit-route needs a component name"},
        {"edit-route Route1 chosen", "line 1: unexpected \"chosen\" after the name"},
        {"edit-in-context", "line 1: edit-in-context needs one component name"},
        {"edit-in-context Skid Route1", "line 1: edit-in-context needs one component name"},
        {"sketch", "line 1: sketch needs a component name"},
        {"sketch Route1 now", "line 1: unexpected \"now\" after the name"},
        {"add-cpoints", "line 1: add-cpoints needs a component name"},
        {"remove-cpoints V1 V2", "line 1: unexpected \"V2\" after the name"},
        // The route operations, one bad line each.
        {"route-op",
         "line 1: route-op needs split, add-bends, add-splice, list-splices, remove-pipe, extra-length, penetrate, "
         "remove-penetration, penetration-present, repair, spline, realign, move-fitting, backshell, "
         "cpoints, fixed-length, callouts, handle-error, replace-fitting, custom-pipe-config, fittings or "
         "fitting-coverings"},
        {"route-op fitting-coverings now", "line 1: route-op fitting-coverings takes nothing more"},
        {"route-op extra-length 0 0 1", "line 1: route-op extra-length needs X Y Z LENGTH"},
        {"route-op custom-pipe-config",
         "line 1: route-op custom-pipe-config needs a pipe's component NAME and 1 (use) or 0 (leave)"},
        {"route-op custom-pipe-config P1",
         "line 1: route-op custom-pipe-config needs a pipe's component NAME and 1 (use) or 0 (leave)"},
        {"route-op custom-pipe-config P1 2",
         "line 1: route-op custom-pipe-config needs a pipe's component NAME and 1 (use) or 0 (leave)"},
        {"route-op custom-pipe-config P1 1 now",
         "line 1: route-op custom-pipe-config needs a pipe's component NAME and 1 (use) or 0 (leave)"},
        {"route-op handle-error", "line 1: route-op handle-error needs the number of a listed error, from 1"},
        {"route-op handle-error 0", "line 1: route-op handle-error needs the number of a listed error, from 1"},
        {"route-op split now", "line 1: route-op split takes nothing more"},
        {"route-op add-bends now", "line 1: route-op add-bends takes nothing more"},
        {"route-op add-splice JP1", "line 1: route-op add-splice needs JPNAME PATH"},
        {"route-op add-splice JP1 C:\\" + std::string(hostScript_c::maxPathChars, 'p'), "line 1: path too long"},
        {"route-op list-splices 3x", "line 1: route-op list-splices takes a segment id"},
        {"route-op list-splices 99999999999", "line 1: route-op list-splices takes a segment id"},
        {"route-op remove-pipe 0 0", "line 1: route-op remove-pipe needs X Y Z"},
        {"route-op penetrate 0 0 0 0", "line 1: route-op penetrate needs X Y Z"},
        {"route-op penetration-present x 0 0", "line 1: route-op penetration-present needs X Y Z"},
        {"route-op remove-penetration now", "line 1: route-op remove-penetration takes nothing more"},
        {"route-op repair now", "line 1: route-op repair takes nothing more"},
        {"route-op spline 0 0 1e999", "line 1: route-op spline needs X Y Z"},
        {"route-op remove-axis-relations 0 0", "line 1: route-op remove-axis-relations needs X Y Z"},
        {"route-op realign", "line 1: route-op realign needs a component name"},
        {"route-op move-fitting  ", "line 1: route-op move-fitting needs a component name"},
        {"route-op backshell", "line 1: route-op backshell needs a component name"},
        {"route-op cpoints", "line 1: route-op cpoints needs a component name"},
        {"route-op fixed-length all", "line 1: route-op fixed-length takes nothing or clear"},
        {"route-op callouts now", "line 1: route-op callouts takes nothing more"},
        {"route-hook",
         "line 1: route-hook needs change-route, align-with-sketch, drag-over, rules, wire-lists, cable-library, "
         "component-library, electrical-store, segment-data, sketch-map, duct-count, electrical-components, "
         "segment-entities, route-value or removed-pipe-length"},
        {"route-hook change-route now", "line 1: route-hook change-route takes nothing more"},
        {"route-hook align-with-sketch now", "line 1: route-hook align-with-sketch takes nothing more"},
        {"route-hook rules 0 0", "line 1: route-hook rules needs X Y Z [NAME...]"},
        {"route-hook removed-pipe-length 0 0 x", "line 1: route-hook removed-pipe-length needs X Y Z (metres)"},
        // Modal dialogs and the form-board popup.
        {"dialog x ok", "line 1: dialog needs a template id"},
        {"dialog 4262", "line 1: dialog needs ok or cancel at its end"},
        {"dialog 4262 wave", "line 1: dialog action must be click N, type N TEXT, pick N, move L T R B, ok or cancel"},
        {"dialog 27113 at 1", "line 1: dialog 27113 buttons|field ID TEXT|at X Y"},
        {"popup click x", "line 1: popup click|leave|spin-up|spin-down|return ID, popup type ID TEXT or popup dump"},
        {"formboard-page click 3 2", "line 1: formboard-page open|close|click TOOL 0|1|value TOOL V"},
        {"select-flat 3x", "line 1: select-flat SEGID"},
        // Every verb reads its numbers with the same readers and limits: a
        // whole number past an int's range, or a length past 1e6 metres, is
        // refused rather than cut short or taken as 0.
        {"select-flat 99999999999", "line 1: select-flat SEGID"},
        {"api-wire-data 99999999999 1", "line 1: api-wire-data needs two whole numbers"},
        {"formboard-drag Route1 99999999999 0 0", "line 1: formboard-drag needs ROUTE SEGID DX DY (metres up to 1000)"},
        {"formboard-page value 1 1e300", "line 1: formboard-page open|close|click TOOL 0|1|value TOOL V"},
        {"drop V1 0 0 1000001 C:\\v.qmlprt", "line 1: drop point coordinate \"1000001\" is not a length in metres"},
        {"ribbon-manipulators on", "line 1: ribbon-manipulators show|hide"},
        {"ribbon-twist 1 3 3 90 back", "line 1: ribbon-twist L1 L2 L3 DEG prev|next..."},
        {"manipulator Route1 1 arrow 4 0.02", "line 1: an arrow is handle 1, 2 or 3"},
        // Other script lines.
        {"add-fitting 0 0", "line 1: add-fitting point coordinate \"\" is not a length in metres"},
        {"file-dialog", "line 1: file-dialog needs a document path"},
        {"drop-elbow E1 0 0 0 1 0", "line 1: drop-elbow coordinate \"\" is not a number in range"},
        {"start-route R1 0.3",
         "line 1: start-route needs a component name, a stub length, a bend radius and a template path"},
        {"start-route R1 -0.3 0.1 C:\\a.qmlasm", "line 1: stub length \"-0.3\" is not a length in metres"},
        {"expect-last-log", "line 1: expect-last-log needs the text of a log line"},
        {"expect-refused", "line 1: expect-refused needs the id of the message the refusal shows"},
        {"expect-refused 0", "line 1: expect-refused needs the id of the message the refusal shows"},
        {"expect-refused 12654 now", "line 1: unexpected \"now\" after the message id"},
        // A refusal is a step's: the script's own checks and its end are none.
        {"expect-refused 12654\nexpect-log x",
         "line 2: expect-refused on line 1 needs a step of the host to follow it"},
        {"expect-refused 12654\nquit", "line 2: expect-refused on line 1 needs a step of the host to follow it"},
        {"undo\nexpect-refused 12654\n# the end", "line 2: expect-refused needs a step of the host to follow it"},
        {"undo now", "line 1: unexpected \"now\" after undo"},
        {"pcf", "line 1: pcf needs a document path"},
        {"select", "line 1: select needs at least one component name"},
        {"drag V1 0 0", "line 1: drag needs a name, DX DY DZ and optional steps"},
        {"rotate V1 0 0 1", "line 1: rotate needs a name, AX AY AZ, degrees and optional steps"},
        {"end-edit now", "line 1: end-edit takes nothing more"},
        {"end-sketch Route1", "line 1: end-sketch takes nothing more"},
        {"select-cpoint", "line 1: select-cpoint needs a component name and maybe a point number"},
        {"select-add", "line 1: select-add needs a component name"},
        {"select-none now", "line 1: select-none takes nothing"},
        {"unhook now", "line 1: unhook takes nothing more"},
        {"flip now", "line 1: flip takes nothing more"},
        {"fixed-lengths now", "line 1: fixed-lengths takes nothing more"},
        {"api-splice SP1 1 1 0 0",
         "line 1: api-splice needs NAME BOM TABLE X Y Z (flags 0 or 1, metres) and maybe ATTR=VALUE..."},
        {"toolbar x", "line 1: toolbar needs a group user id"},
        {"save-icons 5 6", "line 1: unexpected text after save-icons"},
        {"menu", "line 1: menu needs the title of a menu"},
        {"icons newer", "line 1: icons takes new or old"},
        {"host-state hybrid", "line 1: host-state needs a name and an integer"},
        {"page-up 0", "line 1: page-up needs a template id, name NAME or addin TITLE"},
        {"page-up 7263 now", "line 1: unexpected text after page-up"},
        {"page-up name", "line 1: page-up name needs a text"},
        {"page-down now", "line 1: unexpected text after page-down"},
        {"rename-component V1", "line 1: rename-component needs a name and a new name"},
        {"rename-component \"V 1\" \"V 2", "line 1: unpaired quote"},
        {"from-to Route1 FlangeA CPoint1 FlangeB", "line 1: from-to needs ROUTE FROM CPOINT TO CPOINT"},
        {"select-add \"90 degree long radius elbow", "line 1: unpaired quote"},
        {"route-op replace-fitting V1",
         "line 1: route-op replace-fitting needs NAME CONFIG and maybe a driving state 0 or 1"},
        {"route-op replace-fitting V1 \"Sch 80\" 2",
         "line 1: route-op replace-fitting needs NAME CONFIG and maybe a driving state 0 or 1"},
        {"configuration", "line 1: configuration needs a name"},
        {"routing-options now", "line 1: routing-options takes nothing or help"},
        {"search-rules x C:\\parts", "line 1: search-rules needs a kind number"},
    };
    // Each row is read by itself and the loop goes on after a mismatch, so one run lists every
    // message that has changed.
    for (const auto& c : cases) {
        // Puts the script into the failure output. Many rows share one message, so the message
        // alone would not tell which row failed.
        SCOPED_TRACE(c.script);
        EXPECT_EQ(readError(c.script), c.error);
    }
}

// Every verb that takes a number reads it through the same readers and
// limits: a word that is no number, not finite, past the bound of every
// number or outside the verb's own range refuses the script with the verb's
// message (`{}` stands for the bad word), and no step of it is kept.
TEST(hostScriptReader, BadNumbersAreRefusedByEveryVerb) {
    // Words that are no number whatever the verb: not finite, past 1e6, or
    // with something after the number.
    const std::vector<std::string> noNumber = {"nan", "inf",  "-inf", "1e999", "-1e7",
                                               "abc", "0x10", "1,5",  "0.5m",  "+"};
    // Words that are no whole number of an int.
    const std::vector<std::string> noInt = {"nan", "1.5", "abc", "1e3", "99999999999", "-99999999999", "+7"};
    // Joins a shared word list with the words just outside one verb's own range. The list is taken
    // by value, so noNumber and noInt stay unchanged for the next row. For "answer" the result is
    // the seven words of noInt plus "0", "12" and "-1", ten scripts in all.
    auto with = [](std::vector<std::string> words, std::initializer_list<const char*> more) {
        words.insert(words.end(), more.begin(), more.end());
        return words;
    };
    // A line pattern, its message pattern and the words to try in it. The line has one {} in the
    // place of the number under test, and its other words are valid, so only that number can be
    // the reason for the refusal.
    struct case_s {
        std::string line, error;
        // Tried one at a time, each in a script of its own.
        std::vector<std::string> bad;
    };
    // The extra words in a row mark the verb's range from outside: "1000.5" and "0" for a stub
    // length, "65536" for a command id, "16777216" for a colour, one more than 0xffffff. A row
    // that has no extra words, or leaves out "-1", may take such values: "state" and "pref int"
    // accept negative numbers. When a verb's range changes, the words here and the range named in
    // its message have to change together.
    const case_s cases[] = {
        // Coordinates, lengths and angles.
        {"drop V1 0 {} 0 C:\\v.qmlprt", "drop point coordinate \"{}\" is not a length in metres", noNumber},
        {"add-fitting 0 0 {}", "add-fitting point coordinate \"{}\" is not a length in metres", noNumber},
        {"drop-elbow E1 0 0 0 1 {} 0 C:\\e.qmlprt", "drop-elbow coordinate \"{}\" is not a number in range", noNumber},
        {"start-route R1 {} 0.1 C:\\a.qmlasm", "stub length \"{}\" is not a length in metres",
         with(noNumber, {"0", "-0.3", "1000.5"})},
        {"start-route R1 0.1 {} C:\\a.qmlasm", "bend radius \"{}\" is not a length in metres",
         with(noNumber, {"0", "-0.1", "1001"})},
        {"drag V1 0 {} 0", "drag value \"{}\" is not a number", noNumber},
        {"rotate V1 0 0 1 {}", "rotate value \"{}\" is not a number", noNumber},
        {"select-at 0 {} 0", "select-at needs X Y Z", noNumber},
        {"route-op extra-length 0 0 0 {}", "route-op extra-length needs X Y Z LENGTH", noNumber},
        {"route-op penetrate {} 0 0", "route-op penetrate needs X Y Z", noNumber},
        {"route-hook segment-entities 0 {} 0", "route-hook segment-entities needs X Y Z (metres)", noNumber},
        {"route-hook route-value bendRadius {}", "route-hook route-value needs NAME VALUE [X Y Z]", noNumber},
        {"move-copy 0.1 {}", "move-copy distances must be numbers of metres up to 1000",
         with(noNumber, {"1000.5", "-1001"})},
        {"drag-sketch-point 0 0 0 0 {} 0", "drag-sketch-point needs X Y Z DX DY DZ (metres up to 1000)",
         with(noNumber, {"1001", "-1001"})},
        {"formboard-drag Route1 1 {} 0", "formboard-drag needs ROUTE SEGID DX DY (metres up to 1000)",
         with(noNumber, {"1001"})},
        {"formboard-page value 13 {}", "formboard-page open|close|click TOOL 0|1|value TOOL V", noNumber},
        {"weld-gap 0 0 0 {}", "weld-gap needs X Y Z LENGTH (metres, 0 to 1) and maybe off",
         with(noNumber, {"-0.001", "1.5"})},
        {"sketch-line 0 0 0 {} 0 0", "sketch-line needs X Y Z X Y Z (metres)", noNumber},
        {"sketch-spline 0 0 0 0.1 0 {}",
         "sketch-spline needs 2 to 16 positions X Y Z (metres), each apart from the one before", noNumber},
        {"three-point-spline 0 0 0 1 1 1 2 2 {}", "three-point-spline X1 Y1 Z1 X2 Y2 Z2 X3 Y3 Z3", noNumber},
        {"manipulator Route1 1 arrow 1 {}", "manipulator ROUTE I arrow 1|2|3 DIST [STEPS] or ring 7|8 DEG [STEPS]",
         noNumber},
        {"ribbon-twist 1 3 3 {}", "ribbon-twist L1 L2 L3 DEG prev|next...", noNumber},
        {"api-splice SP1 1 1 0 {} 0",
         "api-splice needs NAME BOM TABLE X Y Z (flags 0 or 1, metres) and maybe ATTR=VALUE...", noNumber},
        // Ids, counts and answers.
        {"answer {}", "answer must be a message-box answer from 1 to 11", with(noInt, {"0", "12", "-1"})},
        {"command {}", "command needs a command id (1 to 65535)", with(noInt, {"0", "65536", "-5"})},
        {"page {} ok", "bad page template id \"{}\"", with(noInt, {"0", "-1"})},
        {"page {} spool P-1", "bad page template id \"{}\"", with(noInt, {"0", "-1"})},
        {"page 9683 choose {}", "page choose needs a number from 1", with(noInt, {"0", "-1"})},
        {"state OnAutoRouteUpdate {}", "expected answer \"{}\" is not an integer", noInt},
        {"pref int 1229 {}", "int preference value \"{}\" is not an integer", noInt},
        {"pref int {} 1", "bad preference id \"{}\"", with(noInt, {"-1"})},
        {"expect-refused {}", "expect-refused needs the id of the message the refusal shows", with(noInt, {"0"})},
        {"bend-tables Route1 {} C:\\t.txt", "bend-tables row kind must be 0 (points) or 1 (bends)",
         with(noInt, {"2", "-1"})},
        {"bend-tables-page Route1 {} 0 -", "bend-tables-page format must be 0, 1 or 2", with(noInt, {"3", "-1"})},
        {"drag V1 0 0 0 {}", "steps must be a count from 1 to 10000", with(noInt, {"0", "10001"})},
        {"select-cpoint V1 {}", "select-cpoint point number must be 1 to 1000", with(noInt, {"0", "1001"})},
        {"route-hook duct-count {}", "route-hook duct-count needs a count from 0 to 1000", with(noInt, {"-1", "1001"})},
        {"route-hook electrical-store {}", "route-hook electrical-store needs a count from 0 to 1000",
         with(noInt, {"-1", "1001"})},
        {"route-op handle-error {}", "route-op handle-error needs the number of a listed error, from 1",
         with(noInt, {"0"})},
        {"route-op list-splices {}", "route-op list-splices takes a segment id", with(noInt, {"-1"})},
        {"select-flat-line {}", "select-flat-line segment id must be a whole number from 0", with(noInt, {"-1"})},
        {"select-flat {}", "select-flat SEGID", with(noInt, {"-1"})},
        {"manipulator Route1 1 arrow 1 0.02 {}", "STEPS must be 1 to 1000", with(noInt, {"0", "1001"})},
        {"ribbon-twist 1 {} 3 90", "ribbon-twist L1 L2 L3 DEG prev|next...", with(noInt, {"-1"})},
        {"dialog {} ok", "dialog needs a template id", with(noInt, {"0"})},
        {"api-wire-data 1 {}", "api-wire-data needs two whole numbers", noInt},
        {"search-rules {} C:\\parts", "search-rules needs a kind number", with(noInt, {"-1"})},
        {"host-state locked {}", "host-state needs a name and an integer", noInt},
        {"toolbar {}", "toolbar needs a group user id", noInt},
        {"create-spool P colour {}", "create-spool colour needs 0 to 0xffffff",
         with(noInt, {"-1", "-0", "0x", "0x-5", "0x1000000", "16777216", "0xfg"})},
    };
    // Puts the word in place of the first {}, which is enough because no pattern holds two. A
    // pattern without {} comes back unchanged, so fixed messages such as "select-at needs X Y Z"
    // pass through the same call as those that quote the word. With "-1", the pattern for a bad
    // preference id ends in "-1" between its quotes.
    auto fill = [](std::string text, const std::string& word) {
        if (const size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, word);
        return text;
    };
    // Goes through each row and each of its words, so a word added to noNumber or noInt is tried
    // at once with every verb that uses that list.
    for (const case_s& c : cases)
        for (const std::string& word : c.bad) {
            // The finished line is kept in a variable because it serves twice, as the trace for a
            // failure and as the middle of the script.
            const std::string line = fill(c.line, word);
            SCOPED_TRACE(line);
            EXPECT_EQ(readError("open C:\\a.qmlasm\n" + line + "\nsave\n"), "line 2: " + fill(c.error, word));
        }
}

// Tries the line count and the total size separately. Each script is built to stay clear of the
// other limits, so the message shows which of them was hit.
TEST(hostScriptReader, LimitsOnLinesAndSize) {
    std::string many;
    // Exactly the permitted number of lines, two bytes each. That makes 200000 bytes, far from the
    // size limit.
    for (int i = 0; i < hostScript_c::maxLines; ++i) many += "#\n";
    // The upper bound is inclusive, and the newline that ends the last comment does not count as
    // the start of one more line. Comment lines do count towards the limit although they give no
    // steps.
    EXPECT_EQ(readError(many), "read");
    EXPECT_EQ(readError(many + "quit"), "line 100001: more than 100000 lines");

    // Lines of 4000 bytes: the limit falls inside line 1049.
    std::string big;
    const std::string line = "# " + std::string(3997, 'c') + "\n";
    while (big.size() <= hostScript_c::maxScriptBytes) big += line;
    EXPECT_EQ(readError(big), "line 1049: script longer than 4194304 bytes");
}

// A good script becomes its steps with their line numbers; paths keep their
// spaces, CR LF line ends, tabs and a leading byte-order mark are taken.
TEST(hostScriptReader, ReadsEveryVerb) {
    // Each line adds a form the reader has to take. The byte-order mark stands before a comment,
    // so it must be removed for the # to be recognised. CR LF and bare LF are mixed in one text.
    // The first "pref string" has blanks before and after its value, the second has no value at
    // all, "answer" is indented with a tab, and the last line has no newline. The steps that need
    // the add-in, "invoke" and "state", come after "start".
    const std::string text =
        "\xEF\xBB\xBF# plant area 100\r\n"
        "playback on\r\n"
        "regression off\n"
        "pref bool 1624 off\n"
        "pref int 1229 -4\n"
        "pref string 12   C:\\Routing Library\\piping  \n"
        "pref string 13\n"
        "\tanswer 7\n"
        "open C:\\Plant Area 100\\pump skid.qmlasm\n"
        "activate C:\\Plant Area 100\\pump skid.qmlasm\n"
        "start\n"
        "invoke OnAutoRoute\n"
        "state OnAutoRouteUpdate -1\n"
        "expect-log document opened C:\\Plant Area 100\\pump skid.qmlasm\n"
        "expect-no-log module not found qmlrtu\n"
        "close C:\\Plant Area 100\\pump skid.qmlasm\n"
        "close\n"
        "quit";
    hostScript_c s;
    std::string err;
    // Fatal, because the checks below would mean nothing without a script that was read. The
    // reason is printed when it fails.
    ASSERT_EQ(s.read(text, &err), 1) << err;
    // A successful read leaves no text in the error string, so callers may look at the string as
    // well as at the return value.
    EXPECT_TRUE(err.empty());
    // Tells that the script loads the add-in itself, at its own "start" line.
    EXPECT_TRUE(s.hasStart());
    // The expected content of one step. Fields a verb does not use must be empty or 0, so a value
    // left over from the preceding line would be noticed.
    struct want_s {
        v verb;
        int line;
        // Holds whatever text the verb takes: a path, a method name, a string preference or the
        // wording of a log line. It is empty for a "close" without a path, which is how that step
        // differs from one that names its document.
        std::string text;
        // The id is the preference number. The value holds the number the verb reads: 1 or 0 for
        // on and off, the integer of "pref int", the message-box answer or the expected answer of
        // "state".
        int id, value;
    };
    const want_s want[] = {
        {v::playback, 2, "", 0, 1},
        {v::regression, 3, "", 0, 0},
        {v::prefBool, 4, "", 1624, 0},
        {v::prefInt, 5, "", 1229, -4},
        {v::prefString, 6, "C:\\Routing Library\\piping", 12, 0},
        {v::prefString, 7, "", 13, 0},
        {v::answer, 8, "", 0, 7},
        {v::open, 9, "C:\\Plant Area 100\\pump skid.qmlasm", 0, 0},
        {v::activate, 10, "C:\\Plant Area 100\\pump skid.qmlasm", 0, 0},
        {v::start, 11, "", 0, 0},
        {v::invoke, 12, "OnAutoRoute", 0, 0},
        {v::state, 13, "OnAutoRouteUpdate", 0, -1},
        {v::expectLog, 14, "document opened C:\\Plant Area 100\\pump skid.qmlasm", 0, 0},
        {v::expectNoLog, 15, "module not found qmlrtu", 0, 0},
        {v::close, 16, "C:\\Plant Area 100\\pump skid.qmlasm", 0, 0},
        {v::close, 17, "", 0, 0},
        {v::quit, 18, "", 0, 0},
    };
    // Fatal, since the loop indexes both lists by the same number and would run past the end of a
    // shorter step list.
    ASSERT_EQ(s.steps().size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        // Adds the index to failures, as the five comparisons below look the same for each step.
        SCOPED_TRACE(i);
        const auto& got = s.steps()[i];
        EXPECT_EQ(got.verb, want[i].verb);
        EXPECT_EQ(got.line, want[i].line);
        EXPECT_EQ(got.text, want[i].text);
        EXPECT_EQ(got.id, want[i].id);
        EXPECT_EQ(got.value, want[i].value);
    }

    // Reading again replaces the steps; a refused script leaves none.
    ASSERT_EQ(s.read("", &err), 1);
    // An empty script is valid and gives nothing to do. The seventeen steps of the read before it
    // must be gone, and the start flag with them.
    EXPECT_TRUE(s.steps().empty());
    EXPECT_FALSE(s.hasStart());
    // Fills the reader again, so that the refusal that follows has steps to drop. On an empty
    // reader the last check would pass without proving anything.
    ASSERT_EQ(s.read(text, &err), 1);
    EXPECT_EQ(s.read(text + "\nbogus", &err), 0);
    EXPECT_TRUE(s.steps().empty());
}

// A word in double quotes holds blanks, in any line that reads words; the
// quotes are not part of it.
TEST(hostScriptReader, QuotedWordsHoldBlanks) {
    // Where the words end up depends on the verb. "select-add" keeps the component in name and the
    // verb in text, while the other rows keep the verb in name and their words in text. Two words
    // are joined by a newline, which cannot occur inside a script line, so "Flange B" and "Flange
    // C" can be split again although both hold a blank. The trailing 0 or 1 of the "route-op" rows
    // must not appear in text.
    struct {
        const char* line;
        std::string name, text;
    } cases[] = {
        {"select-add \"90 degree long radius elbow NPS 2 BW-1\"", "90 degree long radius elbow NPS 2 BW-1",
         "select-add"},
        {"rename-component \"Flange B\" \"Flange C\"", "rename-component", "Flange B\nFlange C"},
        {"rename-component FlangeB FlangeC", "rename-component", "FlangeB\nFlangeC"},
        {"route-op replace-fitting \"Gate valve-1\" \"Sch 80\" 0", "route-op replace-fitting", "Gate valve-1\nSch 80"},
        {"route-op custom-pipe-config \"2inSch40^Route1-1\" 1", "route-op custom-pipe-config", "2inSch40^Route1-1"},
    };
    for (const auto& c : cases) {
        hostScript_c s;
        std::string err;
        // These two checks are fatal because the comparisons below take the first step without
        // looking whether there is one.
        ASSERT_EQ(s.read(c.line, &err), 1) << c.line << ": " << err;
        ASSERT_EQ(s.steps().size(), 1u);
        EXPECT_EQ(s.steps()[0].name, c.name) << c.line;
        EXPECT_EQ(s.steps()[0].text, c.text) << c.line;
    }
    // The other readers split quoted words the same way.
    hostScript_c s;
    std::string err;
    // Only acceptance is checked: without quote handling, "Route 1" would count as two words for a
    // verb that takes one component name. What the steps hold is left to the table above.
    ASSERT_EQ(s.read("select-route-component \"Route 1\"\nselect \"Flange A\" \"Flange B\"", &err), 1) << err;
}

// Fixture for tests that play a script on a running host. Files the script opens have to be
// written before play is called, and a test may call play several times to run one script after
// another.
class hostScriptPlayer : public hostFixture {
protected:
    // Reads and plays; answers "" when every step passed, else the error.
    std::string play(const std::string& text) {
        // Called for each script, also when the test has started the host already. The
        // refused-rebuild test depends on this: the documents it opened beforehand must still be
        // there when its script runs.
        startHost();
        hostScript_c s;
        std::string err;
        // The prefix separates a script refused as text from one that failed while running. Both
        // kinds of error begin with "line N: ", so without it a test could not tell whether any
        // step had been played.
        if (!s.read(text, &err)) return "read: " + err;
        // The answer is the error of the first failing step with its line. An empty string means
        // that every step passed, so tests compare with "" for success.
        return s.play(&err) ? std::string() : err;
    }
};

// Lines before start run before the add-in loads; preferences, modes and
// message-box answers reach the host.
TEST_F(hostScriptPlayer, LinesBeforeStartRunFirst) {
    writePart(L"C:\\plant\\tank.qmlprt");
    // Everything above "start" works without the add-in, including opening a document. The last
    // line proves that the log can be searched for an event from before the load.
    ASSERT_EQ(play("playback on\n"
                   "regression on\n"
                   "pref bool 1624 on\n"
                   "pref int 1229 12\n"
                   "pref string 40 C:\\Routing Library\n"
                   "open C:\\plant\\tank.qmlprt\n"
                   "answer 2\n"
                   "start\n"
                   "expect-log document opened C:\\plant\\tank.qmlprt\n"),
              "");
    // The positions of the two log lines are compared below to show which happened first.
    int opened = log().find("document opened C:\\plant\\tank.qmlprt");
    int init = log().find("InitUserDLL3 returned 20000000");
    // Both lines must be present before their order means anything. A missing "document opened"
    // gives a negative position, which would count as earlier than the load and let the comparison
    // pass.
    ASSERT_GE(opened, 0);
    ASSERT_GE(init, 0);
    EXPECT_LT(opened, init);
    // The modes and preferences were set before the add-in loaded, and these checks run after the
    // script has ended, so they also show that loading did not reset them.
    EXPECT_EQ(am_GetApp()->isPlayBackOn(false), 1);
    EXPECT_EQ(am_GetApp()->isRegressionTestOn(), 1);
    EXPECT_EQ(uiEnvironment_c::get()->getBOOL(1624), 1);
    EXPECT_EQ(uiEnvironment_c::get()->getInt(1229), 12);
    // The value is the rest of the line after the id, so the blank in the path needs no quotes
    // here, unlike in verbs that split their line into words.
    EXPECT_EQ(uiEnvironment_c::get()->getString(40), CString(L"C:\\Routing Library"));
    // The queued answer is still waiting for a message box.
    EXPECT_EQ(messageBoxResponder_c::get().pending(), 1u);
}

// Without start the add-in loads before the first line.
TEST_F(hostScriptPlayer, WithoutStartTheAddinLoadsFirst) {
    writePart(L"C:\\plant\\tank.qmlprt");
    // The same "open" as in the test above, but with no "start" in the script, which is what moves
    // the load to the front.
    ASSERT_EQ(play("open C:\\plant\\tank.qmlprt\n"), "");
    int init = log().find("InitUserDLL3 returned 20000000");
    ASSERT_GE(init, 0);
    // The second position needs no check of its own: if the document line were missing, its
    // negative position could not be greater than init, which is known to be 0 or more.
    EXPECT_LT(init, log().find("document opened C:\\plant\\tank.qmlprt"));
}

// Documents: open, activate, close by path and the active one; a failed open
// gives the host's reason and answers the message box from the script.
TEST_F(hostScriptPlayer, DocumentSteps) {
    // Two documents, so that closing the active one and closing by path can be told apart.
    writePart(L"C:\\plant\\tank.qmlprt");
    writePart(L"C:\\plant\\pump.qmlprt");
    EXPECT_EQ(play("open C:\\plant\\tank.qmlprt\n"
                   "open C:\\plant\\pump.qmlprt\n"
                   "activate C:\\PLANT\\TANK.qmlprt\n"
                   "close\n"
                   "expect-log document closed tank\n"
                   "expect-no-log document closed pump\n"
                   "close C:\\plant\\pump.qmlprt\n"
                   "answer 2\n"
                   "open C:\\plant\\tank.qmlprtx\n"
                   "close\n"),
              "line 9: document not opened C:\\plant\\tank.qmlprtx: not a document file name");
    // Both documents were closed by the script, and the failed "open" must not leave a half-opened
    // one behind.
    EXPECT_TRUE(am_GetApp()->documents().empty());
    // The 2 comes from the script's "answer" line. A count of one shows that the failed step
    // raised a single message box.
    EXPECT_EQ(log().count("message box 90001 style 0x30 answered 2: "), 1);
    // The failed step ended the run: the last close found nothing to do.
    EXPECT_EQ(log().count("document closed"), 2);

    // With no document left, a "close" without a path is an error and not a step that quietly does
    // nothing.
    EXPECT_EQ(play("close\n"), "line 1: no active document to close");
    // "activate" works on open documents only. The part is still on disk, but it was closed above,
    // and the step does not open it again.
    EXPECT_EQ(play("activate C:\\plant\\tank.qmlprt\n"), "line 1: document not open C:\\plant\\tank.qmlprt");
}

// The renamed component takes the new name, quoted when it holds blanks.
TEST_F(hostScriptPlayer, RenameComponentTakesTheNewName) {
    writePart(L"C:\\plant\\flange.qmlprt");
    // The component name differs from its file name, so the rename is seen to act on the component
    // in the assembly and not on the part file.
    writeAssembly(L"C:\\plant\\top.qmlasm", {{"FlangeB", "flange.qmlprt"}});
    EXPECT_EQ(play("open C:\\plant\\top.qmlasm\n"
                   "rename-component FlangeB \"Flange C\"\n"
                   "expect-log component renamed FlangeB to Flange C\n"
                   "rename-component flangeb Other\n"),
              "line 4: no component flangeb to rename");
    // Fatal, because the next line goes through this pointer to the model.
    ASSERT_NE(am_GetApp()->activeRecipeDoc(), nullptr);
    // Looks in the model itself, so a step that only wrote the log line would not pass.
    EXPECT_NE(am_GetApp()->activeRecipeDoc()->getModel()->findComponentByName(CString(L"Flange C")), nullptr);
}

// The order matters: "save" with nothing open has to run first, while no document is active. The
// later scripts open one.
TEST_F(hostScriptPlayer, SaveAndRebuildNeedSomethingToWorkOn) {
    EXPECT_EQ(play("save\n"), "line 1: no active document to save");
    writePart(L"C:\\plant\\tank.qmlprt");
    EXPECT_EQ(play("open C:\\plant\\tank.qmlprt\nsave C:\\nowhere\\tank.qmlprt\n"), "line 2: document not saved");
    // Only a part has been opened in this test, and "rebuild" needs a top assembly. It must say so
    // rather than report success with nothing rebuilt.
    EXPECT_EQ(play("rebuild\n"), "line 1: no top assembly");
}

// A route document that refuses its rebuild fails the step: no "route
// rebuilt" for a route that was not.
TEST_F(hostScriptPlayer, ARefusedRebuildFailsTheStep) {
    // Assemblies without components are enough: one acts as the top, the other stands in the place
    // of its route.
    writeAssembly(L"C:\\plant\\top.qmlasm", {});
    writeAssembly(L"C:\\plant\\other.qmlasm", {});
    // The documents are opened directly and not by a script, so the host has to run before play
    // would start it.
    startHost();
    auto* top = static_cast<uiAssemblyDoc_c*>(open(L"C:\\plant\\top.qmlasm"));
    auto* other = static_cast<uiAssemblyDoc_c*>(open(L"C:\\plant\\other.qmlasm"));
    // Fatal, because both pointers are used below. The casts above keep a null pointer null, so a
    // failed open is caught here.
    ASSERT_TRUE(top && other);
    // Names the top assembly, without which "rebuild" would stop earlier with "no top assembly"
    // and never reach the route.
    uiAssemblyDoc_c::getOrSetTop(nullptr, top, 0);
    // A plain assembly document has no route to rebuild: it answers 0.
    top->setActiveRoute(other);
    EXPECT_EQ(play("rebuild\n"), "line 1: the route was not rebuilt");
    // The error alone is not enough: a step could log its success first and fail afterwards. The
    // log must not claim a rebuild that did not happen.
    EXPECT_FALSE(logged("route rebuilt"));
    // Takes the link away again, so that the top assembly does not still point at the other
    // document when the test ends.
    top->setActiveRoute(nullptr);
}

// Failures of the script's own checks, of calls into the add-in and of expected refusals, each as
// a separate script so that the first failure does not hide the next. The script that stops the
// host comes last.
TEST_F(hostScriptPlayer, ExpectationsAndQuit) {
    EXPECT_EQ(play("expect-log host started\nexpect-no-log host started\n"),
              "line 2: the log holds the line \"host started\"");
    EXPECT_EQ(play("# just checking\nexpect-log host stopped\n"), "line 2: the log holds no line \"host stopped\"");
    // The method name is well formed, so the reader accepts it. That it does not exist is found
    // out only when the step calls it.
    EXPECT_EQ(play("invoke NoSuchMethodAnywhere\n"),
              "line 1: invoke NoSuchMethodAnywhere failed: 0x80020006 (unknown method)");
    // A state that cannot be asked fails with the call's error, and not with a message about an
    // answer other than 1.
    EXPECT_EQ(play("state NoSuchStateAnywhere 1\n"),
              "line 1: state NoSuchStateAnywhere failed: 0x80020006 (unknown method)");

    // A step expected to be refused must show the refusal's message box;
    // failing without it is no refusal.
    EXPECT_EQ(play("expect-refused 12654\ninvoke NoSuchMethodAnywhere\n"),
              "line 2: the step was not refused with message 12654: invoke NoSuchMethodAnywhere failed: 0x80020006 "
              "(unknown method)");
    // The "read: " prefix shows that the reader found this and nothing was played. An expectation
    // needs a step that acts on the host, and a log check is none.
    EXPECT_EQ(play("expect-refused 12654\nexpect-log x\n"),
              "read: line 2: expect-refused on line 1 needs a step of the host to follow it");

    // Ending the host on request is a success, so the answer is empty like that of any script that
    // passed.
    EXPECT_EQ(play("quit\n"), "");
    EXPECT_FALSE(qmlHost_c::get().started());
    // "host stopped" has to be the last line, so nothing may be logged once the host has shut
    // down.
    EXPECT_EQ(log().lines().back(), "host stopped");
}
