#pragma once
// Message ids the report writers (bend tables, piping component file)
// share.

// The report's folder cannot be made or read: "%1" is the folder.
constexpr int kMsgReportFolderUnusable = 17377;
