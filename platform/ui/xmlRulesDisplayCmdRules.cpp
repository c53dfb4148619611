// The routing rules of a dropped component, read from the rules file its
// part names.
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "routing/elecXmlText.h"
#include "ui/xmlRulesDisplayCmd.h"
#include "win/files.h"

#include <libxml/tree.h>

namespace {
// Limits for one rules document. Going over either one refuses the whole document; nothing is cut
// to fit.
constexpr size_t kMaxRows = 64;
constexpr size_t kMaxChoices = 1000;

// Text of a node and of the nodes inside it. libxml2 allocates the string for the caller, so it is
// freed here with xmlFree; null gives an empty string.
CString contentOf(xmlNodePtr node) {
    xmlChar* v = xmlNodeGetContent(node);
    CString out(v ? fromUtf8(reinterpret_cast<const char*>(v)) : std::wstring());
    if (v) xmlFree(v);
    return out;
}

// Common end of the failure paths. Clearing the rows matters because readRules() adds them while
// it walks, so a document that fails at its third rule has already left two behind.
int refuse(suRulesLayoutArray_c* rows, std::string* why, const std::string& reason) {
    if (rows) rows->clear();
    if (why) *why = reason;
    return 0;
}
}  // namespace

int xmlRulesDisplayCmd_c::readRules(const std::string& bytes, suRulesLayoutArray_c* rows, CString* firstText,
                                    std::string* why) {
    if (rows) rows->clear();
    void* doc = elecXml::parse(bytes);
    auto* root = static_cast<xmlNodePtr>(elecXml::rootNamed(doc, "routingRules"));
    if (!root) {
        elecXml::freeDoc(doc);
        // A null doc means the bytes did not parse; otherwise they parsed but have another root.
        return refuse(rows, why, doc ? "the root element is not routingRules" : "not an XML document");
    }
    std::string reason;
    size_t count = 0;
    CString first;
    for (xmlNodePtr r = root->children; r && reason.empty(); r = r->next) {
        // Line breaks and indents between elements come as text nodes, so whatever is not an
        // element is passed over.
        if (r->type != XML_ELEMENT_NODE) continue;
        if (!elecXml::isElement(r, "rule")) {
            reason = "unknown element " + std::string(reinterpret_cast<const char*>(r->name));
            break;
        }
        const CString text = elecXml::attrOf(r, "text");
        // The count goes up only for a rule with text: the 64th passes, the 65th sets the reason.
        if (text.IsEmpty()) reason = "a rule without its text";
        else if (++count > kMaxRows) reason = "more than " + std::to_string(kMaxRows) + " rules";
        if (!reason.empty()) break;
        std::vector<CString> choices;
        for (xmlNodePtr c = r->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            if (!elecXml::isElement(c, "choice")) {
                reason = "unknown element " + std::string(reinterpret_cast<const char*>(c->name)) + " in a rule";
                break;
            }
            // Tested before the choice is added, so 1000 are accepted and the 1001st is refused.
            if (choices.size() == kMaxChoices) {
                reason = "more than " + std::to_string(kMaxChoices) + " choices in a rule";
                break;
            }
            choices.push_back(contentOf(c));
        }
        // Held in a local until the whole document has passed, so a failure leaves the caller's
        // firstText as it was.
        if (count == 1) first = text;
        if (rows && reason.empty()) rows->add(std::move(choices));
    }
    elecXml::freeDoc(doc);
    if (reason.empty() && count == 0) reason = "no rule";
    if (!reason.empty()) return refuse(rows, why, reason);
    if (firstText) *firstText = first;
    return 1;
}

int xmlRulesDisplayCmd_c::readDroppedRules(suRulesLayoutArray_c* rows, CString* firstText, std::string* why) const {
    const moModel_c* model = m_dropped ? m_dropped->getModel(0) : nullptr;
    CString name;
    if (!model || !model->getCustomProperty(CString(L"RoutingRules"), &name) || name.IsEmpty())
        return refuse(rows, why, "the part names no routing rules");
    const std::wstring& file = m_dropped->file().str();
    const size_t slash = file.find_last_of(L"\\/");
    // The cut keeps the separator: "C:\parts\a.prt" gives "C:\parts\" plus the name. Without a
    // separator the name stands alone and is looked up from the current folder.
    const std::wstring path = (slash == std::wstring::npos ? std::wstring() : file.substr(0, slash + 1)) + name.str();
    std::string bytes;
    if (!readFileBytes(path, bytes)) return refuse(rows, why, "no rules file " + toUtf8(path));
    return readRules(bytes, rows, firstText, why);
}
