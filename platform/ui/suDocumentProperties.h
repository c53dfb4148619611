#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

#include <string>
#include <vector>

class uiModelDoc_c;

// One property of a document's property section: its id, its value type
// (the host's variant codes) and its value, with the name the section's
// dictionary gives it.
class QMLAPI suOleProperty {
public:
    enum type_e { typeInt = 3, typeDouble = 5, typeBool = 11, typeText = 30, typeWideText = 31 };
    int GetID() const { return id; }
    int GetType() const { return type; }
    const std::wstring& GetName() const { return name; }

    int id = 0;
    int type = typeText;
    std::wstring name;
    std::string bytes;    // typeText: single-byte text in the section's code page
    std::wstring text;    // typeWideText
    double number = 0.0;  // typeInt, typeDouble, typeBool
};

// A property section of a document file: its name, code page and
// properties in file order.
class QMLAPI suOlePropertySection {
public:
    const CString& GetName() const { return name; }
    unsigned GetCodePage() const { return codePage; }
    const std::vector<suOleProperty>& GetList() const { return list; }

    CString name;
    unsigned codePage = 1252;
    std::vector<suOleProperty> list;
};

// The property sections a document carries besides its model's custom
// properties: the custom section and a second one. Kept by document while
// it is open.
class QMLAPI suDocumentProperties {
public:
    // The document's properties; made when `make` is set, else null when
    // it has none.
    static suDocumentProperties* of(const uiModelDoc_c* doc, int make);
    static void forget(const uiModelDoc_c* doc);

    suOlePropertySection& getCustomProperties() { return m_custom; }
    suOlePropertySection& getSecondSection() { return m_second; }

private:
    suOlePropertySection m_custom, m_second;
};

// The property's value as text: a single-byte text through the code page
// (1252 and 65001 are known; any other keeps bytes below 0x80 and makes the
// rest "?"), numbers in the C locale. 0 for a type it cannot show.
QMLAPI int ConvertValueToString(const suOleProperty& property, unsigned codePage, CString* out);
