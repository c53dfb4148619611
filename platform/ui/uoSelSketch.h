#pragma once

// The host's selection type of a whole sketch: its object is the sketch's
// profile feature (a moProfileFeature_c), its component the one whose part
// has the sketch.
constexpr int uoSelType_sketch = 9;
