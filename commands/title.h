// The window's title: "Cutout - " and the name of the document's file
// ("untitled" before it has one), with " *" while the document differs
// from that file.
#pragma once

// Brings the title into line with the document's file and the history.
void showtitle();
