/*
 * Wraps one std::wstring, m_s, behind an interface of int lengths and raw wide pointers. The
 * inline members that take a lone wide pointer read null as the empty string, so callers need no
 * check of their own. Both str() overloads expose m_s itself, and a change through the non-const
 * one changes this string. The free functions at the end work on the standard string types
 * instead.
 */
#pragma once
#include "log/utf8.h"
#include "qmlexport.h"

#include <string>

// Wide string of the class library, over std::wstring.
class QMLAPI CString {
public:
    CString() = default;
    CString(const wchar_t* s) : m_s(s ? s : L"") {}
    CString(const std::wstring& s) : m_s(s) {}
    // Takes exactly n characters, embedded nulls included, with no null check on s. A negative n
    // turns into a huge size_t and makes std::wstring throw.
    CString(const wchar_t* s, int n) : m_s(s, static_cast<size_t>(n)) {}

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    const wchar_t* GetString() const { return m_s.c_str(); }
    // The pointer reaches into m_s, so it goes stale once this string is changed or destroyed.
    operator const wchar_t*() const { return m_s.c_str(); }
    const std::wstring& str() const { return m_s; }
    std::wstring& str() { return m_s; }
    // at() throws std::out_of_range for a bad index; a negative i becomes a huge size_t and throws
    // too.
    wchar_t GetAt(int i) const { return m_s.at(static_cast<size_t>(i)); }

    CString& operator+=(const CString& o) {
        m_s += o.m_s;
        return *this;
    }
    CString& operator+=(const wchar_t* o) {
        m_s += (o ? o : L"");
        return *this;
    }
    CString& operator+=(wchar_t c) {
        m_s += c;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, const wchar_t* b) { return CString(a.m_s + (b ? b : L"")); }
    friend CString operator+(const wchar_t* a, const CString& b) { return CString((a ? a : L"") + b.m_s); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const wchar_t* b) { return a.m_s == (b ? b : L""); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }

    // Only the sign of the result has a meaning; don't test for exactly 1 or -1.
    int Compare(const wchar_t* o) const { return m_s.compare(o ? o : L""); }
    int CompareNoCase(const wchar_t* o) const;
    int Find(const wchar_t* sub, int start = 0) const;
    int Find(wchar_t c, int start = 0) const;
    int ReverseFind(wchar_t c) const;
    CString Left(int n) const;
    CString Mid(int first, int n = -1) const;
    CString Right(int n) const;
    CString& MakeLower();
    CString& MakeUpper();
    CString& Trim();
    int Replace(const wchar_t* from, const wchar_t* to);
    // printf-style formatting in the C locale (%s takes a wide string).
    void Format(const wchar_t* fmt, ...);

private:
    std::wstring m_s;
};

// Single-byte text in the ANSI code page (Windows-1252); characters outside it
// become "?".
QMLAPI std::string toAnsi(const std::wstring& w);
QMLAPI std::wstring fromAnsi(const std::string& s);
QMLAPI std::wstring lowerW(const std::wstring& s);
QMLAPI bool equalNoCase(const std::wstring& a, const std::wstring& b);
