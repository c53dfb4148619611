// Host scripts from outside: the reader must take a script whole or refuse
// it with "line N: reason", never crash or keep half of it.
#include "app/hostScript.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    hostScript_c script;
    std::string error;
    if (script.read(text, &error)) {
        if (!error.empty()) std::abort();
    } else if (error.compare(0, 5, "line ") != 0 || !script.steps().empty()) {
        std::abort();
    }
    return 0;
}
