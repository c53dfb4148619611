#pragma once
// Numbers of the host the custom and alternate elbows use, each named once.
namespace custElbowIds {
// Dialog templates.
constexpr int kTplCustElbowSave = 2114;
constexpr int kTplCustOrAlt = 4533;
// Controls of the custom elbow dialog.
constexpr int kCtlOk = 1;
constexpr int kCtlSize = 824;
constexpr int kCtlBendRadius = 2667;
constexpr int kCtlAngle = 7156;
constexpr int kCtlDuctFirst = 46075;
constexpr int kCtlDuctSecond = 46076;
constexpr int kCtlDuctFirstLabel = 46077;
constexpr int kCtlDuctSecondLabel = 46078;
constexpr int kCtlAlternate = 7157;
constexpr int kCtlCustom = 4531;
constexpr int kCtlFormedBend = 7158;
constexpr int kCtlLibraryFile = 4558;
constexpr int kCtlBrowseLibrary = 4560;
constexpr int kCtlLocalFile = 4559;
constexpr int kCtlBrowseLocal = 4564;
constexpr int kCtlConfigList = 4561;
constexpr int kCtlRemember = 16356;
// Controls of the custom-or-alternate dialog.
constexpr int kCtlCoaCustom = 4531;
constexpr int kCtlCoaAlternate = 4532;
constexpr int kCtlCoaText = 1004;
// Messages.
constexpr int kMsgAltRefused = 12846;       // size, bend radius, angle
constexpr int kMsgAltRefusedDuct = 29535;   // second and first duct section, bend radius, angle
constexpr int kMsgNoConfiguration = 12765;  // custom elbow without a configuration
constexpr int kMsgLocalNameOpen = 12697;    // a document of the local name is open
constexpr int kMsgCopyFailed = 12626;       // "Elbow", the library file
constexpr int kMsgRadiusDiffers = 30914;    // the arc's and the listed bend radius
constexpr int kMsgFormedBendWarning = 23332;
constexpr int kStrChooserTitle = 12797;
constexpr int kStrChooserPrompt = 12798;
// Message box styles.
constexpr unsigned kStyleRadiusQuestion = 0x40023;  // yes, no, cancel; question icon; topmost
// The routing strings of an elbow's arc feature and its angle dimension.
constexpr int kRtStrArcFeature = 8;
constexpr int kRtStrAngle = 9;
}  // namespace custElbowIds
