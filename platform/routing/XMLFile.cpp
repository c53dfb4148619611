/*
 * Builds one XML document in memory through libxml2. The first call of writer creates the buffer
 * and the text writer; bytes ends the document and keeps a copy, which later calls answer again.
 */
#include "routing/XMLFile.h"

#include <libxml/xmlwriter.h>

XMLFile_c::XMLFile_c() = default;

XMLFile_c::~XMLFile_c() {
    // The writer must go first, because freeing it flushes into the buffer.
    if (m_writer) xmlFreeTextWriter(static_cast<xmlTextWriterPtr>(m_writer));
    if (m_buffer) xmlBufferFree(static_cast<xmlBufferPtr>(m_buffer));
}

void* XMLFile_c::writer() {
    if (m_ended) return nullptr;
    if (!m_writer) {
        xmlBufferPtr b = xmlBufferCreate();
        if (!b) return nullptr;
        xmlTextWriterPtr w = xmlNewTextWriterMemory(b, 0);
        if (!w) {
            xmlBufferFree(b);
            return nullptr;
        }
        xmlTextWriterSetIndent(w, 1);
        xmlTextWriterSetIndentString(w, BAD_CAST "  ");
        // Members are set only once both objects exist, so a failed call can be repeated.
        m_buffer = b;
        m_writer = w;
    }
    return m_writer;
}

const std::string& XMLFile_c::bytes() {
    if (!m_ended && m_writer) {
        // Freeing the writer flushes what it still holds into the buffer.
        xmlFreeTextWriter(static_cast<xmlTextWriterPtr>(m_writer));
        // Cleared so that the destructor does not free the writer twice; the buffer is left for
        // it.
        m_writer = nullptr;
        auto* b = static_cast<xmlBufferPtr>(m_buffer);
        m_bytes.assign(reinterpret_cast<const char*>(xmlBufferContent(b)), static_cast<size_t>(xmlBufferLength(b)));
    }
    m_ended = true;
    return m_bytes;
}
