#pragma once
#include "qmlexport.h"

class dlgClosure_c;

// How the host's pages and page loader hold a closure. A closure of a
// reference-counted family enrols its count while it lives: a page that
// takes it adds its own reference and drops it when it closes, so a builder
// holding one across the loader call can still read the closure after the
// page is gone; whoever drops the last reference frees it. A closure that
// its builder frees, or keeps on its stack, enrols without a count: the page
// never frees it. Any other closure belongs to the page side outright and is
// deleted when the page lets go.
class QMLAPI dlgClosureHold_c {
public:
    // The closure's reference count, known from construction to destruction;
    // null for a closure that stays its builder's.
    static void enrol(dlgClosure_c* closure, int* refCount);
    static void withdraw(const dlgClosure_c* closure);
    static int isCounted(const dlgClosure_c* closure);
    static int isBuilders(const dlgClosure_c* closure);

    // A page takes the closure (null: nothing).
    static void take(dlgClosure_c* closure);
    // The page lets go: a counted closure loses the page's reference and is
    // freed when none is left; a builder's closure is left alone; any other
    // closure is deleted.
    static void drop(dlgClosure_c* closure);
};
