#include "resources/messageTexts.h"

// Texts of the string ids the system shows. Ids 90000 and up are the stand-in
// host's own.
const messageText_s* messageTexts() {
    static const messageText_s table[] = {
        {10820, L"The function %1 was not found in the routing library."},
        {12501, L"The route sketch could not be created."},
        {12603, L"The active model cannot be edited."},
        {25270, L"The active model is locked for editing."},
        {17880, L"Auto Route\nauto-route"},
        {18781, L"Highlight Route Fixed Diameter"},
        {18783, L"Unhighlight Route Fixed Diameter"},
        {90001, L"The document could not be opened: %1"},
        {0, nullptr},
    };
    return table;
}
