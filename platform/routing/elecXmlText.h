#pragma once
// Text helpers of the electrical list writers and readers (inside the host).
#include "afx/CString.h"

#include <string>

namespace elecXml {
// UTF-8 of user text with the characters XML cannot carry (control
// characters, surrogates, U+FFFE/U+FFFF) replaced by U+FFFD, so any name the
// user typed still makes a well-formed document. The writer escapes the rest.
std::string text(const CString& s);
// A length or diameter given in metres, written in millimetres.
std::string millimetres(double metres);
}  // namespace elecXml

namespace elecXml {
// Over an xmlTextWriterPtr: a document with its root element, elements and
// attributes, and the end of the document. Each answers 1 when written.
int begin(void* writer, const char* root);
int open(void* writer, const char* element);
int attr(void* writer, const char* name, const std::string& value);
int close(void* writer);
int end(void* writer);
// Attribute of an element node (an xmlNodePtr) as wide text; empty when absent.
CString attrOf(void* node, const char* name);
double millimetresOf(void* node, const char* name);  // in metres
}  // namespace elecXml

namespace elecXml {
// Reads a document (no network, no messages); an xmlDocPtr to free with
// freeDoc, or null for bytes that are no document or are too large.
void* parse(const std::string& bytes);
void freeDoc(void* doc);
// The root element (an xmlNodePtr) when it has that name, else null.
void* rootNamed(void* doc, const char* root);
// 1 when the node is an element of that name.
int isElement(void* node, const char* name);
}  // namespace elecXml
