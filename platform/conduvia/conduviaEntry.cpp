// Stand-in of the outside route-function library (filled in below).
