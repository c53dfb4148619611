#pragma once
#include <array>

// The host's pictures of the routing commands, as its resources hold them:
// which group's glyphs a picture shows and how many images its strip has.
struct iconResource_s {
    int group;   // 0 main, 1 piping, 2 tubing, 3 electrical, 4 user-defined, 5 tools
    int images;  // images in the row
};

// PNG resources: a base name per group for the main icon and the strip, in
// six sizes ("", "_32", "_40", "_64", "_96", "_128").
struct pngIconBase_s {
    const char* base;
    iconResource_s picture;
};
inline constexpr pngIconBase_s kPngIconBases[] = {
    {"PNG_QMADDIN_ROUTING", {0, 1}},
    {"PNG_ROUTING_MAIN_TOOLBAR", {0, 5}},
    {"PNG_ROUTING_PIPING_MAINICON", {1, 1}},
    {"PNG_ROUTING_PIPING_TOOLBAR", {1, 10}},
    {"PNG_ROUTING_FLEXIBLE_TUBE_MAINICON", {2, 1}},
    {"PNG_ROUTING_FLEXIBLE_TUBE_TOOLBAR", {2, 10}},
    {"PNG_ROUTING_ELECTRICAL_MAINICON", {3, 1}},
    {"PNG_ROUTING_ELECTRICAL_TOOLBAR", {3, 20}},
    {"PNG_ROUTING_USER_DEFINED_MAINICON", {4, 1}},
    {"PNG_ROUTING_USER_DEFINED_TOOLBAR", {4, 6}},
    {"PNG_ROUTING_TOOLS_MAINICON", {5, 1}},
    {"PNG_ROUTING_TOOLS_TOOLBAR", {5, 18}},
};
inline constexpr std::array<const char*, 6> kPngIconSuffixes = {"", "_32", "_40", "_64", "_96", "_128"};
inline constexpr std::array<int, 6> kPngIconSizes = {20, 32, 40, 64, 96, 128};

// Bitmaps of the old icon set in the resource module "qmlres1": 8 bits with
// a palette, the first of each pair 16 pixels high, the second 24.
struct bitmapIcon_s {
    int id;
    int size;
    iconResource_s picture;
};
inline constexpr bitmapIcon_s kBitmapIcons[] = {
    {17011, 16, {1, 1}}, {16415, 24, {1, 1}}, {17013, 16, {2, 1}}, {16417, 24, {2, 1}}, {17015, 16, {3, 1}},
    {16419, 24, {3, 1}}, {17012, 16, {5, 1}}, {16421, 24, {5, 1}}, {9704, 16, {0, 5}},  {9705, 24, {0, 5}},
    {9698, 16, {1, 10}}, {9699, 24, {1, 10}}, {9700, 16, {2, 10}}, {9701, 24, {2, 10}}, {9696, 16, {3, 20}},
    {9697, 24, {3, 20}}, {9702, 16, {5, 19}}, {9703, 24, {5, 19}},
};
