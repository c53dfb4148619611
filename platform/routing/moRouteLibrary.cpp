/*
 * Answers look-ups in library part files from a process-wide cache keyed by lower-cased absolute
 * path. part() fills it on the first request for a file; the two folder searches sort the file
 * names and test each candidate through part() and number(), so a repeated search lists the folder
 * again but reads no file twice. The cache owns the entries, and pointers to them last until
 * forget().
 */
#include "routing/moRouteLibrary.h"
#include "model/documentReader.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "win/files.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>

namespace {
std::map<std::wstring, std::unique_ptr<moRouteLibrary_c::part_s>>& cache() {
    static std::map<std::wstring, std::unique_ptr<moRouteLibrary_c::part_s>> c;
    return c;
}
}  // namespace

const moRouteLibrary_c::part_s* moRouteLibrary_c::part(const CString& path) {
    std::wstring key = winFiles_c::get().absolute(path.str());
    // Spellings of a path that differ only in case share one entry, which keeps the path as first
    // asked for.
    for (auto& ch : key) ch = static_cast<wchar_t>(std::towlower(ch));
    auto it = cache().find(key);
    if (it != cache().end()) return it->second.get();
    docData_s d;
    std::string why;
    std::unique_ptr<part_s> p;
    if (loadDocumentFile(path.str(), &d, &why) && d.type == 1 && d.model) {
        p = std::make_unique<part_s>();
        p->path = path;
        p->props = d.model->customProperties();
        moConfigurationMgr_c* mgr = d.model->configurationMgr();
        for (int i = 0; mgr && i < mgr->count(); ++i) {
            const auto* c = mgr->getConfiguration(i);
            p->configs.push_back({c->name, c->properties});
        }
        p->active = mgr ? mgr->getActiveName() : CString();
    }
    // The entry holds copies, so the model can go, also when the document was no part.
    delete d.model;
    const part_s* result = p.get();
    // A failed load is stored as null too, so the file is not tried again before forget(). The raw
    // pointer is taken first because the move empties p.
    cache()[key] = std::move(p);
    return result;
}

int moRouteLibrary_c::number(const std::map<std::wstring, std::wstring>& props, const wchar_t* name, double* out) {
    for (const auto& [k, v] : props)
        if (CString(k).CompareNoCase(name) == 0) {
            wchar_t* end = nullptr;
            double d = std::wcstod(v.c_str(), &end);
            // Trailing text is accepted, so "12 mm" gives 12; text without a leading number,
            // infinity and NaN give 0 and leave out untouched.
            if (end == v.c_str() || !std::isfinite(d)) return 0;
            if (out) *out = d;
            return 1;
        }
    return 0;
}

CString moRouteLibrary_c::text(const std::map<std::wstring, std::wstring>& props, const wchar_t* name) {
    for (const auto& [k, v] : props)
        if (CString(k).CompareNoCase(name) == 0) return CString(v);
    return CString();
}

CString moRouteLibrary_c::findPart(const CString& folder, double od, double angleDeg) {
    if (folder.IsEmpty()) return CString();
    std::vector<std::wstring> names = findFiles(folder.str(), L"*.qmlprt");
    std::sort(names.begin(), names.end());
    std::wstring base = folder.str();
    if (!base.empty() && base.back() != L'\\' && base.back() != L'/') base += L'\\';
    for (const std::wstring& n : names) {
        const part_s* p = part(CString(base + n));
        double d = 0.0, a = 0.0;
        if (!p || !number(p->props, L"Outside Diameter", &d) || std::fabs(d - od) > 1e-6) continue;
        // With angleDeg 0 or less the angle is not looked at, so an elbow of that diameter can
        // match too.
        if (angleDeg > 0 && (!number(p->props, L"Elbow Angle", &a) || std::fabs(a - angleDeg) > 1e-3)) continue;
        return CString(base + n);
    }
    return CString();
}

CString moRouteLibrary_c::findPartAtLeast(const CString& folder, double od, double angleDeg) {
    if (folder.IsEmpty()) return CString();
    std::vector<std::wstring> names = findFiles(folder.str(), L"*.qmlprt");
    std::sort(names.begin(), names.end());
    std::wstring base = folder.str();
    if (!base.empty() && base.back() != L'\\' && base.back() != L'/') base += L'\\';
    CString best;
    double bestAngle = 0.0;
    for (const std::wstring& n : names) {
        const part_s* p = part(CString(base + n));
        double d = 0.0, a = 0.0;
        if (!p || !number(p->props, L"Outside Diameter", &d) || std::fabs(d - od) > 1e-6) continue;
        // For angleDeg 45 the limit is 45.001: a 45 degree elbow is passed over, and of 60 and 90
        // the 60 wins.
        if (!number(p->props, L"Elbow Angle", &a) || a <= angleDeg + 1e-3) continue;
        if (best.IsEmpty() || a < bestAngle) {
            best = CString(base + n);
            bestAngle = a;
        }
    }
    return best;
}

// Pointers got from part() dangle after this.
void moRouteLibrary_c::forget() {
    cache().clear();
}
