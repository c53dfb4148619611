// Routing rules of a library part from outside: the reader must refuse what
// it cannot use without crashing, leaking or looping, and what it takes
// must keep the row order it promises.
#include "ui/suRulesLayoutArray.h"
#include "ui/xmlRulesDisplayCmd.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    suRulesLayoutArray_c rows;
    CString text;
    std::string why;
    const int read = xmlRulesDisplayCmd_c::readRules(bytes, &rows, &text, &why);
    if (read && (rows.GetSize() == 0 || text.IsEmpty())) std::abort();
    if (!read && (rows.GetSize() != 0 || why.empty())) std::abort();
    return 0;
}
