#pragma once
// Message and text ids of the spool command and the spool folder.
enum spoolId_e {
    kMsgSpoolNameTaken = 59216,     // a spool folder of that name exists
    kMsgSpoolComponentOff = 59217,  // a spool component off the spool's segments
    kMsgAdjoiningTwice = 59218,     // an adjoining component not touching once
    kMsgSegmentNotReached = 59219,  // the segments are not one piece
    kMsgSpoolEmpty = 25922,         // nothing picked, or an edited spool emptied
    kMsgAddedToSpool = 59324,       // a dropped fitting joined the spool of its segments
    kTextSpool = 24546,
    kTextFolder = 18769,
    kTextComponentsFolder = 24841,
    kTextEquipmentFolder = 24842,
    kTextEditSpool = 59220,
    kCmdEditSpool = 43643,
    // A selection type whose items leave a picked spool without a parent.
    kSelTypeStandAlone = 98,
    // The key state a member's pick is made with.
    kMemberPickKeyState = 8,
    // Configuration flags of equipment: dissolved into the equipment folder.
    kConfigFlagEquipmentA = 0x10,
    kConfigFlagEquipmentB = 0x20,
};
