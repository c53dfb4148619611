#pragma once
// What the document reader takes of names, texts and lists; the writer does
// not write what it would refuse. Used by the document reader and writer only.
#include <cstddef>

// A name (of a component, a point, a configuration, a property) and a
// component's file: not empty, at most this many bytes.
constexpr std::size_t kMaxDocumentName = 260;
// A custom property's value.
constexpr std::size_t kMaxDocumentValue = 4096;
// Points, axes, sketches, configurations, profile features and custom
// properties of one model.
constexpr std::size_t kMaxDocumentItems = 1000;
// Components of one assembly.
constexpr std::size_t kMaxDocumentComponents = 5000;
