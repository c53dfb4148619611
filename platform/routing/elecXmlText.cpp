/*
 * Wraps libxml2 for the electrical lists behind untyped pointers, so that the header needs no
 * libxml2 types. Text and lengths are turned into document form before writing and back on
 * reading. A writer is driven in order: begin, then open, attr and close for the elements, then
 * end.
 */
#include "routing/elecXmlText.h"

#include <cstdio>

namespace elecXml {
std::string text(const CString& s) {
    std::wstring w = s.str();
    for (wchar_t& wc : w) {
        auto c = static_cast<unsigned long>(wc);
        // Below 0x20 only tab, line feed and carriage return are kept. Replacing one unit by one
        // keeps the text's length.
        bool ok = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
                  (c >= 0x10000 && c <= 0x10FFFF);
        if (!ok) wc = static_cast<wchar_t>(0xFFFD);
    }
    return toUtf8(w);
}

// Three decimals keep whole micrometres: 0.0045 m becomes "4.500".
std::string millimetres(double metres) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.3f", metres * 1000.0);
    return buf;
}
}  // namespace elecXml

#include <cstdlib>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

namespace elecXml {
namespace {
xmlTextWriterPtr w(void* p) {
    return static_cast<xmlTextWriterPtr>(p);
}
}  // namespace
int begin(void* p, const char* root) {
    // libxml2 answers a byte count, which may be 0, or -1 on failure, so success is tested with >=
    // 0.
    return p && xmlTextWriterStartDocument(w(p), "1.0", "UTF-8", nullptr) >= 0 && open(p, root);
}
int open(void* p, const char* element) {
    return p && xmlTextWriterStartElement(w(p), BAD_CAST element) >= 0;
}
int attr(void* p, const char* name, const std::string& value) {
    // Must follow open directly, before content or a child element closes the start tag.
    return p && xmlTextWriterWriteAttribute(w(p), BAD_CAST name, BAD_CAST value.c_str()) >= 0;
}
int close(void* p) {
    return p && xmlTextWriterEndElement(w(p)) >= 0;
}
int end(void* p) {
    return p && xmlTextWriterEndDocument(w(p)) >= 0;
}

CString attrOf(void* node, const char* name) {
    xmlChar* v = xmlGetProp(static_cast<xmlNodePtr>(node), BAD_CAST name);
    if (!v) return CString();
    CString out(fromUtf8(reinterpret_cast<const char*>(v)));
    // xmlGetProp returns a copy the caller must free; the text has been converted by then.
    xmlFree(v);
    return out;
}

double millimetresOf(void* node, const char* name) {
    std::string s = toUtf8(attrOf(node, name).str());
    if (s.empty()) return 0.0;
    char* endp = nullptr;
    double v = std::strtod(s.c_str(), &endp);
    // The whole text must be a number: "4.500" gives 0.0045, while "4.5mm" gives 0.0, the same as
    // a missing attribute.
    return endp && *endp == '\0' ? v / 1000.0 : 0.0;
}
}  // namespace elecXml

#include <libxml/parser.h>

namespace elecXml {
void* parse(const std::string& bytes) {
    // The limit of 64 MiB also keeps the size within the int that xmlReadMemory takes.
    if (bytes.empty() || bytes.size() > (64u << 20)) return nullptr;
    return xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
}
void freeDoc(void* doc) {
    if (doc) xmlFreeDoc(static_cast<xmlDocPtr>(doc));
}
void* rootNamed(void* doc, const char* root) {
    xmlNodePtr r = doc ? xmlDocGetRootElement(static_cast<xmlDocPtr>(doc)) : nullptr;
    return r && xmlStrEqual(r->name, BAD_CAST root) ? r : nullptr;
}
int isElement(void* node, const char* name) {
    auto* n = static_cast<xmlNodePtr>(node);
    // The type test skips the text nodes that line breaks between elements leave among the
    // children.
    return n && n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST name) ? 1 : 0;
}
}  // namespace elecXml
