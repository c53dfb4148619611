#pragma once
#include "qmlexport.h"

#include <string>

// What the host reads of a ".bmp" file handed to it as an icon.
struct bmpFileInfo_s {
    int width = 0;
    int height = 0;
    int bitCount = 0;
};

// Reads and checks a bitmap file: "BM", a file size, pixel offset, header
// size, palette and image size that add up to the bytes on disk. Answers 1;
// 0 with *why for a missing or bad file.
QMLAPI int readBmpFileInfo(const std::wstring& winPath, bmpFileInfo_s* out, std::string* why);
