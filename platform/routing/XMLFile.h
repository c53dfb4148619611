#pragma once
#include "qmlexport.h"

#include <string>

// An XML document being written: the stream writers of the electrical
// lists write into it through libxml2's text writer; what they wrote is
// kept as UTF-8 bytes until the file is closed.
class QMLAPI XMLFile_c {
public:
    XMLFile_c();
    virtual ~XMLFile_c();
    XMLFile_c(const XMLFile_c&) = delete;
    XMLFile_c& operator=(const XMLFile_c&) = delete;

    // The writer (an xmlTextWriterPtr) for the stream classes; one document
    // per file. Null once the document was ended.
    void* writer();
    // Ends the document and answers its bytes (empty when none was begun).
    const std::string& bytes();

private:
    void* m_buffer = nullptr;
    void* m_writer = nullptr;
    std::string m_bytes;
    bool m_ended = false;
};
