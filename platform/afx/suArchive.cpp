/*
 * Writes and reads object pointers as 16-bit tags in a byte buffer. WriteObject and ReadObject
 * both append to m_classes and m_objects in the order things are met, so a position in either
 * table means the same on both sides and can stand in for the class or object. Reads move m_at
 * forward through m_bytes, and every failure goes through fail(), directly or by way of refuse().
 * Class schemas live in a separate table shared by all archives.
 */
#include "afx/suArchive.h"

#include <algorithm>
#include <map>

namespace {
// Tags of a pointer in the archive.
constexpr unsigned kNullTag = 0x0000;
// Also has the kClassTag bit set, so a reader must test for this value first. The highest class
// tag is 0x8000 | 0x7FFE = 0xFFFE, which never collides with it.
constexpr unsigned kNewClassTag = 0xFFFF;
constexpr unsigned kClassTag = 0x8000;  // | index of a class met before
// Indexes start at 1 and must stay below both tag bits.
constexpr size_t kMostIndexes = 0x7FFE;
// A class name longer than this is no class of ours.
constexpr unsigned kLongestName = 255;

// Built on first use, since IMPLEMENT_SERIAL registers schemas from static initialisers that may
// run before those of this file.
std::map<const CRuntimeClass*, unsigned>& schemas() {
    static std::map<const CRuntimeClass*, unsigned> s;
    return s;
}
}  // namespace

void AfxSetClassSchema(const CRuntimeClass* cls, unsigned schema) {
    if (cls) schemas()[cls] = schema;
}

unsigned AfxGetClassSchema(const CRuntimeClass* cls) {
    const auto it = schemas().find(cls);
    return it == schemas().end() ? 0 : it->second;
}

su_CArchive::su_CArchive(mode_e mode, std::string bytes) : m_mode(mode), m_bytes(std::move(bytes)) {
    if (m_mode == store) m_bytes.clear();
}

int su_CArchive::fail(const std::string& why) {
    // Only the first reason is kept; later failures don't overwrite it.
    if (m_error.empty()) m_error = why;
    return 0;
}

CObject* su_CArchive::refuse(const std::string& why) {
    fail(why);
    return nullptr;
}

void su_CArchive::put16(unsigned v) {
    m_bytes.push_back(static_cast<char>(v & 0xFF));
    m_bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// Low half first, each half low byte first: 0x80000001 is stored as 01 00 00 80.
void su_CArchive::put32(unsigned v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
}

bool su_CArchive::get16(unsigned* v) {
    // m_at moves only after a length check, so it never passes the end and this unsigned
    // subtraction can't wrap.
    if (m_bytes.size() - m_at < 2) return false;
    *v = static_cast<unsigned char>(m_bytes[m_at]) | static_cast<unsigned char>(m_bytes[m_at + 1]) << 8;
    m_at += 2;
    return true;
}

bool su_CArchive::get32(unsigned* v) {
    unsigned lo = 0, hi = 0;
    if (!get16(&lo) || !get16(&hi)) return false;
    *v = lo | hi << 16;
    return true;
}

int su_CArchive::WriteObject(const CObject* obj) {
    if (!IsStoring()) return fail("the archive is not storing");
    if (!obj) {
        put16(kNullTag);
        return 1;
    }
    // Objects are matched by address, not by content, so they must stay alive while the archive is
    // being written. The third distinct object, at position 2, is referred to by tag 3; 0 is left
    // for null.
    const auto seen = std::find(m_objects.begin(), m_objects.end(), obj);
    if (seen != m_objects.end()) {
        put16(static_cast<unsigned>(seen - m_objects.begin()) + 1);
        return 1;
    }
    if (m_objects.size() >= kMostIndexes) return fail("too many objects for one archive");
    const CRuntimeClass* cls = obj->GetRuntimeClass();
    const auto known = std::find(m_classes.begin(), m_classes.end(), cls);
    if (known != m_classes.end()) {
        put16(kClassTag | (static_cast<unsigned>(known - m_classes.begin()) + 1));
    } else {
        // Checked before the first put16, so that a refusal leaves no half-written record in the
        // buffer.
        if (m_classes.size() >= kMostIndexes) return fail("too many classes for one archive");
        const std::string name = cls->m_lpszClassName;
        put16(kNewClassTag);
        put32(AfxGetClassSchema(cls));
        put16(static_cast<unsigned>(name.size()));
        m_bytes += name;
        m_classes.push_back(cls);
    }
    // The objects archived here keep no data of their own: the record of
    // their class is all there is to write.
    m_objects.push_back(obj);
    return 1;
}

CObject* su_CArchive::ReadObject(const CRuntimeClass* cls) {
    if (!IsLoading()) return refuse("the archive is not loading");
    // The first error ends reading for good: later calls return null and leave the buffer position
    // alone.
    if (!m_error.empty()) return nullptr;
    unsigned tag = 0;
    if (!get16(&tag)) return refuse("the archive ends before its object");
    if (tag == kNullTag) return nullptr;
    const CRuntimeClass* found = nullptr;
    if (tag == kNewClassTag) {
        unsigned schema = 0, length = 0;
        // The order counts: length is known only after both reads succeed, and it must fit the
        // remaining bytes before substr takes the name.
        if (!get32(&schema) || !get16(&length) || length > kLongestName || m_bytes.size() - m_at < length)
            return refuse("the archive's class record is cut short");
        const std::string name = m_bytes.substr(m_at, length);
        m_at += length;
        found = AfxFindRuntimeClass(name.c_str());
        if (!found) return refuse("the archive names an unknown class " + name);
        const unsigned ours = AfxGetClassSchema(found);
        // Only this build's versionable bit matters, not the archive's. With 2 in the archive and
        // 3 here the class is refused; with 0x80000003 here it is read, and GetObjectSchema()
        // answers 2.
        if ((schema & ~VERSIONABLE_SCHEMA) != (ours & ~VERSIONABLE_SCHEMA) && !(ours & VERSIONABLE_SCHEMA))
            return refuse("class " + name + " was archived with schema " +
                          std::to_string(schema & ~VERSIONABLE_SCHEMA) + ", this build reads " +
                          std::to_string(ours & ~VERSIONABLE_SCHEMA));
        m_lastSchema = schema & ~VERSIONABLE_SCHEMA;
        m_classes.push_back(found);
    } else if (tag & kClassTag) {
        const unsigned index = tag & ~kClassTag;
        // Tag 0x8002 gives index 2, which is m_classes[1]. The bare tag 0x8000 gives 0 and is
        // refused.
        if (index < 1 || index > m_classes.size())
            return refuse("the archive refers to class " + std::to_string(index) + " it never named");
        found = m_classes[index - 1];
    } else {
        // Null was handled above, so tag is at least 1 here and tag - 1 stays in range.
        if (tag > m_objects.size())
            return refuse("the archive refers to object " + std::to_string(tag) + " it never held");
        const CObject* again = m_objects[tag - 1];
        if (cls && !again->IsKindOf(cls))
            return refuse(std::string("the archive's object ") + std::to_string(tag) + " is no " +
                          cls->m_lpszClassName);
        // The table holds const pointers because WriteObject shares it. While loading, its entries
        // all come from CreateObject, so casting const away is valid.
        return const_cast<CObject*>(again);
    }
    if (cls && !found->IsDerivedFrom(cls))
        return refuse(std::string("the archive holds a ") + found->m_lpszClassName + ", not a " + cls->m_lpszClassName);
    if (m_objects.size() >= kMostIndexes) return refuse("too many objects for one archive");
    CObject* made = found->CreateObject();
    if (!made) return refuse(std::string("class ") + found->m_lpszClassName + " cannot be made from an archive");
    // Recorded at the same position as in the writer, so later back reference tags find this
    // object. The table doesn't own it.
    m_objects.push_back(made);
    return made;
}
