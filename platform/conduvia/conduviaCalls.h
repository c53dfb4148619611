#pragma once
#include "qmlexport.h"

#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

struct IUnknown;

// The stand-in route-function library's one control: every call is logged as
// "conduvia <operation> <args>" and answers a plain default unless a test set
// another answer for that operation, or asked its next call to throw.
// Operations are named "Class::method", as in "CConvertorCreator::Convert".
class QMLAPI conduviaCalls_c {
public:
    static conduviaCalls_c& get();
    void setAnswer(const std::string& op, int answer);
    // The next call of the operation throws a std::runtime_error (once).
    void throwOnNextCall(const std::string& op);
    void clear();
    // Logs the call, throws when armed, answers the set answer or `def`.
    int call(const std::string& op, const std::string& args, int def);

private:
    std::map<std::string, int> m_answers;
    std::set<std::string> m_throwNext;
};

// Plain text of call arguments for the log line, separated by blanks.
namespace conduviaArgs {
QMLAPI std::string text(const std::wstring& s);
inline std::string text(const wchar_t* s) {
    return s ? text(std::wstring(s)) : std::string("null");
}
inline std::string text(bool v) {
    return v ? "1" : "0";
}
inline std::string text(int v) {
    return std::to_string(v);
}
inline std::string text(long v) {
    return std::to_string(v);
}
inline std::string text(long long v) {
    return std::to_string(v);
}
QMLAPI std::string text(double v);
inline std::string text(const IUnknown* p) {
    return p ? "object" : "null";
}
template <class A, class B> std::string text(const std::pair<A, B>& p) {
    return "(" + text(p.first) + "," + text(p.second) + ")";
}
template <class T> std::string text(const std::vector<T>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + text(v[i]);
    return s + "]";
}
// Maps and sets by their size: their contents are the engine's business.
template <class K, class V> std::string text(const std::map<K, V>& m) {
    return "map" + std::to_string(m.size());
}
template <class K, class V> std::string text(const std::multimap<K, V>& m) {
    return "map" + std::to_string(m.size());
}

template <class A, class... R> std::string join(const A& a, const R&... r) {
    std::string s = text(a);
    ((s += " " + text(r)), ...);
    return s;
}
}  // namespace conduviaArgs
