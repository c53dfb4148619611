#pragma once

// Forwarding of a command to qmlRTU: the command message with the id goes to
// the host's main window, whose command routing hands it to the active
// assembly's command map. Both do nothing and answer 0 unless the active
// document is an assembly, which they make the top document first.

// Posts the command; answers what the post answers.
int postRoutingCommand(int id);
// Sends the command and waits for its handling; an automation failure raised
// while it runs is dropped.
int sendRoutingCommand(int id);
