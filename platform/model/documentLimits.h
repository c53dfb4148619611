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

// Lists a document holds, each bounded so that a damaged file cannot make
// the reader allocate without end. A plant's route has many thousands of
// segments, not millions.
// Fixed-length records of a route, and the segments one record names.
constexpr std::size_t kMaxDocumentFixedLengthRecords = 10000;
constexpr std::size_t kMaxDocumentFixedLengthSegments = 10000;
// Entity slots of one sketch.
constexpr std::size_t kMaxDocumentSketchSlots = 200000;
// Feature folders of one model, and the members of one folder.
constexpr std::size_t kMaxDocumentFolders = 5000;
constexpr std::size_t kMaxDocumentFolderMembers = 20000;
// Mates of one assembly, and the depth of the component path a mate names.
constexpr std::size_t kMaxDocumentMates = 20000;
constexpr std::size_t kMaxDocumentMatePath = 16;
// Connectors of a route's electrical data.
constexpr std::size_t kMaxDocumentConnectors = 10000;
// Entries of a route's slope data.
constexpr std::size_t kMaxDocumentSlopeEntries = 100000;
// Items of one list of a flattened route.
constexpr std::size_t kMaxDocumentFlatItems = 1000000;
