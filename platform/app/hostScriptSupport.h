#pragma once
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

// A step that cannot be read or played: *why (when given) says why; answers 0.
int scriptFail(std::string* why, const std::string& text);

// The rest of the script line after the words read so far, without the
// blanks before it.
std::string restOfLine(std::istringstream& in);

// The number readers of every script verb, with one set of limits. A
// number is the whole word, finite and at most 1e6 in size (a script's
// lengths and coordinates are metres); a whole number is the whole word in
// the range of an int. Each leaves *out as it was when it refuses; a verb
// checks its own narrower range after it.
bool scriptNumber(std::string_view word, double* out);
bool scriptInt(std::string_view word, int* out);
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
