#pragma once
#include "gfx/gdi.h"

#include <cstdint>
#include <string>
#include <vector>

// The ".bmp" file writer of the toolbar icons.

// The bitmap header with room for its palette (2^depth entries below 24
// bits), as the file holds it.
std::vector<uint8_t> createBitmapInfo(HBITMAP bitmap);
// Writes the file header, the header with its palette and the rows; 1 when
// the whole file was written, 0 when it could not be made or written.
int writeBitmapFile(const std::wstring& file, BITMAPINFO* info, HBITMAP bitmap, HDC dc);
int saveBitmapFile(const std::wstring& file, HBITMAP bitmap);
