/*
 * Keeps the property sections of each document in one shared map keyed by the document's address,
 * and turns single properties into text. of() finds or makes an entry and forget() destroys it, so
 * a pointer from of() must not be used after forget(). ConvertValueToString does not touch the
 * map: its caller passes the code page of the section that holds the property.
 */
#include "ui/suDocumentProperties.h"
#include "log/utf8.h"

#include <cstdio>
#include <map>
#include <memory>

namespace {
std::map<const uiModelDoc_c*, std::unique_ptr<suDocumentProperties>>& byDocument() {
    // Allocated once and not deleted, so the map stays usable while other statics are destroyed at
    // exit.
    static auto* m = new std::map<const uiModelDoc_c*, std::unique_ptr<suDocumentProperties>>;
    return *m;
}
}  // namespace

suDocumentProperties* suDocumentProperties::of(const uiModelDoc_c* doc, int make) {
    if (!doc) return nullptr;
    auto& m = byDocument();
    auto it = m.find(doc);
    if (it != m.end()) return it->second.get();
    if (!make) return nullptr;
    return (m[doc] = std::make_unique<suDocumentProperties>()).get();
}

void suDocumentProperties::forget(const uiModelDoc_c* doc) {
    byDocument().erase(doc);
}

int ConvertValueToString(const suOleProperty& p, unsigned codePage, CString* out) {
    if (!out) return 0;
    switch (p.GetType()) {
    case suOleProperty::typeWideText: *out = CString(p.text); return 1;
    case suOleProperty::typeText:
        if (codePage == 1252) *out = CString(fromAnsi(p.bytes));
        else if (codePage == 65001) *out = CString(fromUtf8(p.bytes));
        else {
            // For example, the bytes 41 E9 under code page 1250 give "A?".
            std::wstring w;
            for (unsigned char c : p.bytes) w += c < 0x80 ? static_cast<wchar_t>(c) : L'?';
            *out = CString(w);
        }
        return 1;
    case suOleProperty::typeInt:
    case suOleProperty::typeDouble: {
        char text[64];
        // Integers are held in a double, and "%g" would shorten them: 1200000 prints as "1200000"
        // with "%.0f" but as "1.2e+06" with "%g".
        std::snprintf(text, sizeof text, p.GetType() == suOleProperty::typeInt ? "%.0f" : "%g", p.number);
        *out = CString(fromUtf8(text));
        return 1;
    }
    case suOleProperty::typeBool: *out = CString(p.number != 0.0 ? L"Yes" : L"No"); return 1;
    default: return 0;
    }
}
