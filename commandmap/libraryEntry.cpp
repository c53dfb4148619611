// The library entry.
