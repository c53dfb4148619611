#pragma once

struct messageText_s {
    int id;
    const wchar_t* text;
};
// The table ends with an entry whose text is null.
const messageText_s* messageTexts();
