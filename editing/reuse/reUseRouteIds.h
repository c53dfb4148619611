#pragma once

// Message, string, setting and window-message ids of route re-use.
enum reUseRouteIds_e : int {
    // "%1" folder of the copy does not exist.
    reUseMsgFolderMissing = 13769,
    // "%1" the copy could not be saved under that name.
    reUseMsgCopyNotSaved = 90005,
    // "%1" the saved copy could not be opened (the host's text).
    reUseMsgCopyNotOpened = 90001,
    // A route assembly dropped into a route assembly.
    reUseMsgRouteIntoRoute = 59999,
    // The name of a default configuration.
    reUseStrDefaultConfiguration = 11023,
    // The first word of a re-used tube part's file name.
    reUseStrTubePartPrefix = 53049,
    // Session string: the configuration a re-used route is inserted with.
    reUseSessionConfigurationName = 8,
    // Host setting: virtual component names keep their separator.
    reUsePrefVirtualCompNames = 751,
};

// Configuration flags of the host.
enum reUseConfigFlags_e : int {
    reUseConfigShowAlternateName = 0x1,
    reUseConfigUseOwnName = 0x40,
};

// Posted to the re-use page when a drop is over: word parameter the moved
// reference's number (connector mode) or 0.
constexpr unsigned WM_REUSE_DROP_DONE = 0x8087;
