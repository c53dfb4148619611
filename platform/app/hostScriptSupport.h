#pragma once
#include "model/documentLimits.h"
#include "qmlexport.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

class moFabricatedRoute_c;
class moModel_c;
class sgSketch;
class skUndoObject;
class uiAssemblyDoc_c;

// Helpers the host's script readers and players share.

// The one failure path of the script readers and players: a step that
// cannot be read or played sets *why (when given) to the reason and answers
// 0; scriptLineFail puts the line in front ("line N: reason"), the form
// routehost prints before it exits 1.
int scriptFail(std::string* why, const std::string& text);
int scriptLineFail(std::string* error, int line, const std::string& why);
std::string scriptLineError(int line, const std::string& why);

// The rest of the script line after the words read so far, without the
// blanks before it.
std::string restOfLine(std::istringstream& in);

// What a script line may give, in one place. A verb with a narrower
// range checks it after reading through the readers below.
namespace scriptLimits {
// Any number: a coordinate, a length or an angle. The host's lengths are
// metres; a place a script gives is one a document can hold.
constexpr double maxNumber = kMaxDocumentCoordinate;
// A length one step moves by or lays down (a drag, a copy, a stub, a bend
// radius), in metres.
constexpr double maxStepLength = 1e3;
// A count a step names or takes: a connection point's number, the steps of
// a manipulator drag, a count handed to a route hook.
constexpr int maxCount = 1000;
// The steps a drag or turn of a component is played in.
constexpr int maxDragSteps = 10000;
// Command ids are 16-bit.
constexpr int maxCommandId = 65535;
// A message box's answers run from OK (1) to Continue (11).
constexpr int maxMessageBoxAnswer = 11;
// A colour is 0xRRGGBB.
constexpr int maxColour = 0xffffff;
}  // namespace scriptLimits

// The number readers of every script verb. A number is the whole word,
// finite and at most scriptLimits::maxNumber in size; a whole number is the
// whole word in the range of an int. The ranged forms also refuse a value
// outside [lo, hi]. Each leaves *out as it was when it refuses. The page
// library reads the words a script types on its pages with them too.
QMLAPI bool scriptNumber(std::string_view word, double* out);
QMLAPI bool scriptNumber(std::string_view word, double* out, double lo, double hi);
QMLAPI bool scriptInt(std::string_view word, int* out);
QMLAPI bool scriptInt(std::string_view word, int* out, int lo, int hi);
// A colour: 0x and hex digits, or a whole number; 0 to scriptLimits::maxColour.
bool scriptColour(std::string_view word, int* out);
// The next n words of the line, each a number as scriptNumber reads it.
bool readScriptNumbers(std::istringstream& in, double* out, int n);
// The next word of a script line, empty at its end. A word in double quotes
// holds blanks (component names do); the quotes are not part of it. The
// reader refuses a line whose quotes are unpaired before any word is read.
std::string scriptWord(std::istringstream& in);
// Every word left on the line, read as scriptWord reads them.
std::vector<std::string> scriptWords(std::istringstream& in);

// The route being edited in the top assembly: its route document, the
// route assembly's model, the route and its sketch.
struct editedRoute_s {
    uiAssemblyDoc_c* top = nullptr;
    uiAssemblyDoc_c* routeDoc = nullptr;
    moModel_c* model = nullptr;
    moFabricatedRoute_c* route = nullptr;
    sgSketch* sketch = nullptr;
};
// False, with *why "no route is being edited", unless the top assembly's
// active route document edits a route with a sketch.
bool findEditedRoute(editedRoute_s* e, std::string* why);

// A script verb's change to a sketch as one undo step: made before the
// change; keep() pushes it onto the document's undo stack. Dropped without
// keep() (the verb failed half way) it puts the sketch back as it was.
class scriptSketchStep_c {
public:
    scriptSketchStep_c(uiAssemblyDoc_c* doc, sgSketch* sketch, const wchar_t* name);
    ~scriptSketchStep_c();
    scriptSketchStep_c(const scriptSketchStep_c&) = delete;
    scriptSketchStep_c& operator=(const scriptSketchStep_c&) = delete;
    void keep();

private:
    uiAssemblyDoc_c* m_doc;
    skUndoObject* m_undo;
};
