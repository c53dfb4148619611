#pragma once
// What the document readers take of names, texts, lists and numbers; the
// writers do not write what they would refuse. Used by the document readers
// and writers, and by the host's steps that would make what they refuse.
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
// Model space is metres; a plant is not bigger than this. The readers
// refuse a coordinate or size beyond it, and so the writers do not write one
// and the host's drag does not place a component there.
constexpr double kMaxDocumentCoordinate = 1e6;
// Any other number a document holds (a factor, an angle, a diameter): past
// this size it is a fault of the file, not a value.
constexpr double kMaxDocumentNumber = 1e9;
