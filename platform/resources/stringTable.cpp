/*
 * Finds a text by id, first among the overrides and then in the fixed table, and remembers which
 * id each handed-out text came from. That record lets a finished string be traced back to its id.
 * Both maps last for the whole process and have no lock.
 */
#include "resources/stringTable.h"
#include "log/hostLog.h"
#include "resources/messageTexts.h"
#include "resources/missingText.h"

#include <map>
#include <string>

namespace {
// Keyed by the text, so when two ids give the same string the later one wins.
std::map<std::wstring, int>& producedTexts() {
    static std::map<std::wstring, int> m;
    return m;
}
std::map<int, std::wstring>& overrides() {
    static std::map<int, std::wstring> m;
    return m;
}
// The pointer may lead into an override's string, so it holds only until that override changes.
const wchar_t* lookup(int id) {
    auto o = overrides().find(id);
    if (o != overrides().end()) return o->second.c_str();
    for (const messageText_s* t = messageTexts(); t->text; ++t)
        if (t->id == id) return t->text;
    return nullptr;
}
}  // namespace

bool hasString(int id) {
    return lookup(id) != nullptr;
}

CString ut_LoadString(int id) {
    const wchar_t* t = lookup(id);
    // An id without text shows the user "#<id>": the log says so, so that
    // a run can be checked for it.
    if (!t) hostLogLine(std::string(kStringWithoutText) + std::to_string(id));
    CString s = t ? CString(t) : CString((L"#" + std::to_wstring(id)).c_str());
    producedTexts()[s.str()] = id;
    return s;
}

CString ut_FormatString1(int id, const CString& arg) {
    CString s = ut_LoadString(id);
    // A count of 0 means the text has no "%1"; then the first "%s" is cut out, its two characters
    // skipped by p + 2.
    if (s.Replace(L"%1", arg) == 0) {
        int p = s.Find(L"%s");
        if (p >= 0) s = s.Left(p) + arg + s.Mid(p + 2);
    }
    // Loading recorded the raw pattern; this also records the filled-in text.
    producedTexts()[s.str()] = id;
    return s;
}

int stringIdOfText(const CString& text) {
    auto it = producedTexts().find(text.str());
    return it == producedTexts().end() ? 0 : it->second;
}

// Affects later loads only; texts already recorded keep their ids.
void setStringText(int id, const CString& text) {
    if (text.IsEmpty()) overrides().erase(id);
    else overrides()[id] = text.str();
}

CString ut_FormatStringN(int id, const std::vector<CString>& args) {
    CString s = ut_LoadString(id);
    // From the highest number down, so "%1" does not eat the start of "%10".
    for (size_t i = args.size(); i-- > 0;) s.Replace((L"%" + std::to_wstring(i + 1)).c_str(), args[i]);
    producedTexts()[s.str()] = id;
    return s;
}
