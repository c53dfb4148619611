#pragma once
#include "afx/CString.h"
#include <map>

// Integer preference of the bend tables' options (bits: 1 relative
// co-ordinates, 2 index page, 4 pictures, 32 comma delimiter).
constexpr int uiPrefBendTableOptions = 197;

// The host's environment preferences by numeric id. Every read is logged.
class QMLAPI uiEnvironment_c {
public:
    static uiEnvironment_c* get();
    int getBOOL(int id);
    int getInt(int id);
    CString getString(int id);
    void setBOOL(int id, int v) { m_bools[id] = v ? 1 : 0; }
    void setInt(int id, int v) { m_ints[id] = v; }
    void setString(int id, const CString& v) { m_strings[id] = v; }
    // Back to the host's defaults.
    void reset();
    // Session variables of the host (not preferences: not logged, off by default).
    int getSessionEnvBOOL(int id) const {
        auto it = m_session.find(id);
        return it == m_session.end() ? 0 : it->second;
    }
    void setSessionEnvBOOL(int id, int v) { m_session[id] = v ? 1 : 0; }

    // Guidelines-shown flag: 0 off, nonzero on.
    int m_guidelinesShown = 0;
    // The user-favours preference (a route keeps the value it had).
    void setUserFavorsOn(int v) { m_userFavors = v; }
    int isUserFavorsOn() const { return m_userFavors; }
    int m_userFavors = 0;

private:
    uiEnvironment_c() { reset(); }
    std::map<int, int> m_bools;
    std::map<int, int> m_ints;
    std::map<int, CString> m_strings;
    std::map<int, int> m_session;
};
