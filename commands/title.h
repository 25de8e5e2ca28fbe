// The window's title: "Cutout - " and the name of the document's file
// ("untitled" before it has one), with " *" while there is work that file
// does not hold: changes since it was saved, or paint not yet merged.
#pragma once

// Brings the title into line with the document's file and the history.
void showtitle();
