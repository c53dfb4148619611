// Stand-in of the outside page library.
