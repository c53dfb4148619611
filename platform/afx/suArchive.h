#pragma once
#include "afx/CObject.h"
#include "qmlexport.h"

#include <string>
#include <vector>

// A schema with this bit set is versionable: an archive written with another
// schema of the class is still read, and the reader can ask which it was.
constexpr unsigned VERSIONABLE_SCHEMA = 0x80000000u;

// The schema a class is archived with (0 for a class that named none).
QMLAPI void AfxSetClassSchema(const CRuntimeClass* cls, unsigned schema);
QMLAPI unsigned AfxGetClassSchema(const CRuntimeClass* cls);

// A class that is dynamically creatable and archived with a schema.
#define DECLARE_SERIAL(cls) DECLARE_DYNCREATE(cls)
#define IMPLEMENT_SERIAL(cls, base, schema) \
    IMPLEMENT_DYNCREATE(cls, base) \
    namespace { \
    [[maybe_unused]] const bool schemaOf##cls = (AfxSetClassSchema(RUNTIME_CLASS(cls), (schema)), true); \
    }

// An archive of objects in a byte buffer: each pointer is written as a tag,
// a class record (name and schema) the first time a class is met, and a
// back reference the second time an object is met. Reading makes the object
// again through its class's creation function. Bad input gives no object
// and a reason (error()); what was read before stays.
class QMLAPI su_CArchive {
public:
    enum mode_e { store = 0, load = 1 };
    // A storing archive starts empty; a loading archive reads the bytes.
    explicit su_CArchive(mode_e mode, std::string bytes = std::string());

    int IsStoring() const { return m_mode == store; }
    int IsLoading() const { return m_mode == load; }
    const std::string& bytes() const { return m_bytes; }

    // Writes the object (null allowed). 0 on a loading archive.
    int WriteObject(const CObject* obj);
    // Reads the next object; it must be of the class asked for (or derived
    // from it). Null for a null pointer and on any error (then error() says
    // why). The caller owns a new object; a back reference answers the
    // object read before.
    CObject* ReadObject(const CRuntimeClass* cls);
    // The schema the last object read was written with.
    unsigned GetObjectSchema() const { return m_lastSchema; }
    // Empty while all went well.
    const std::string& error() const { return m_error; }

private:
    int fail(const std::string& why);
    CObject* refuse(const std::string& why);
    void put16(unsigned v);
    void put32(unsigned v);
    bool get16(unsigned* v);
    bool get32(unsigned* v);

    mode_e m_mode;
    std::string m_bytes;
    size_t m_at = 0;
    std::vector<const CRuntimeClass*> m_classes;
    std::vector<const CObject*> m_objects;
    unsigned m_lastSchema = 0;
    std::string m_error;
};
