/*
 * Reads the script lines that stand for selection clicks and plays them on the top assembly's
 * selection. The parser keeps the verb in step->text, the component name in name and the point
 * number in value; the player tells the verbs apart by that text, so both sides must agree on it.
 * Whether the component and its point exist is checked only when the step is played.
 */
#include "app/hostSelectScript.h"
#include "app/hostScriptSupport.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

#include <charconv>
#include <sstream>
#include <vector>

bool parseHostSelectLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step, std::string* error) {
    // Another verb leaves step and error untouched. Past this line the answer is true even for a
    // bad line, which *error alone tells.
    if (verb != "select-cpoint" && verb != "select-add" && verb != "select-none") return false;
    std::istringstream in(rest);
    std::vector<std::string> words = scriptWords(in);
    step->verb = hostScriptVerb_e::select;
    step->text = verb;
    // Stands when no number follows the name, so select-cpoint NAME means point 1.
    step->value = 1;
    error->clear();
    if (verb == "select-none") {
        if (!words.empty()) *error = "select-none takes nothing";
        return true;
    }
    const size_t most = verb == "select-cpoint" ? 2 : 1;
    if (words.empty() || words.size() > most) {
        *error = verb == "select-cpoint" ? "select-cpoint needs a component name and maybe a point number"
                                         : "select-add needs a component name";
        return true;
    }
    // A name with blanks is one word only in double quotes: "Pump 1" 2 gives the name Pump 1 and
    // point 2.
    step->name = words[0];
    if (words.size() == 2) {
        if (!scriptInt(words[1], &step->value, 1, scriptLimits::maxCount))
            *error = "select-cpoint point number must be 1 to " + std::to_string(scriptLimits::maxCount);
    }
    return true;
}

int runHostSelectStep(const hostScriptStep_s& s, std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (s.text == "select-none" && top) {
        top->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        return 1;
    }
    moComponent_c* comp = top ? top->findComponentByName(CString(fromUtf8(s.name))) : nullptr;
    if (!comp) {
        *why = "no component " + s.name + " in the assembly";
        return 0;
    }
    uiSelectionMan_c* sel = top->getSelectionMan();
    if (s.text == "select-add") {
        auto* item = new uoSelectedObj_c(uoSelType_component, comp, top->activeBrepView());
        item->setComponents(comp, comp);
        sel->submit(item, 1, 1);
        hostLogLine("selected component " + s.name);
        return 1;
    }
    moModel_c* part = comp->getModel(0);
    const size_t n = static_cast<size_t>(s.value);
    // Points count from 1 but are stored from 0: with two points, 2 reads index 1 and 3 is refused
    // here. The parser's lower bound of 1 keeps n - 1 from wrapping round.
    if (!part || part->getConnectionPoints().size() < n) {
        *why = "component " + s.name + " has no connection point " + std::to_string(n);
        return 0;
    }
    auto* item =
        new uoSelectedObj_c(uoSelType_connectionPoint, part->getConnectionPoints()[n - 1], top->activeBrepView());
    item->setComponents(comp, comp);
    sel->submit(item, 1, 1);
    hostLogLine("selected connection point " + std::to_string(n) + " of " + s.name);
    return 1;
}
