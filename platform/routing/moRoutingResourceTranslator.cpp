#include "routing/moRoutingResourceTranslator.h"

#include <cwctype>

CString moRoutingResourceTranslator_c::getString(int id) {
    switch (id) {
    case 14: return CString(L"Alignment");
    default: return CString();
    }
}

int moRoutingResourceTranslator_c::matchString(const CString& name, int id) {
    const std::wstring s = getString(id).str(), n = name.str();
    if (s.empty() || n.size() < s.size()) return 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::towlower(n[i]) != std::towlower(s[i])) return 0;
    for (size_t i = s.size(); i < n.size(); ++i)
        if (!std::iswdigit(n[i])) return 0;
    return 1;
}
