#pragma once

// The host's selection type of a whole sketch: its object is the sketch's
// profile feature (a moProfileFeature_c of a part, else the sketch itself,
// which is its own feature: a 3D sketch or a route's), its component the
// one whose model has the sketch (null for the top model's own).
constexpr int uoSelType_sketch = 9;
