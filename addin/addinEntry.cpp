// The add-in entry.
