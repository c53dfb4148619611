#pragma once
#include "afx/CString.h"

#include <map>
#include <string>
#include <vector>

// What routing looks up in the library's part files: the part's custom
// properties and its configurations with theirs. A file is read once per
// process; library parts do not change while the host runs.
class QMLAPI moRouteLibrary_c {
public:
    struct config_s {
        CString name;
        std::map<std::wstring, std::wstring> props;
    };
    struct part_s {
        CString path;
        std::map<std::wstring, std::wstring> props;
        std::vector<config_s> configs;
        CString active;
    };
    // The part file's entry; null when the file cannot be read as a part.
    static const part_s* part(const CString& path);
    // A property as a number; 0 when missing or not a number.
    static int number(const std::map<std::wstring, std::wstring>& props, const wchar_t* name, double* out);
    static CString text(const std::map<std::wstring, std::wstring>& props, const wchar_t* name);
    // The part of the folder whose "Outside Diameter" is od (within 1e-6)
    // and, for angle > 0, whose "Elbow Angle" is angle degrees (within
    // 1e-3); the first such file by name. Empty when none.
    static CString findPart(const CString& folder, double od, double angleDeg);
    // The part of the folder of that "Outside Diameter" whose "Elbow Angle"
    // is the smallest above angleDeg (the first by name among equals).
    static CString findPartAtLeast(const CString& folder, double od, double angleDeg);
    static void forget();
};
