// Exceptions that handlers throw: the kit's loop catches every one, which
// ends what the handler was doing but not the program, and goes on after
// showing it (kit/loop.cpp). A program that must know when such a box is up
// shows it itself.
#pragma once

#include <exception>

namespace MAS {

// A message box titled "Error" over the running dialogs: "There is not
// enough memory to finish that." for std::bad_alloc, else "That could not
// be finished:" and what the exception says.
void ShowErrorBox(const std::exception& error);

// How the loop shows an exception from now on; ShowErrorBox until changed.
void SetErrorShower(void (*show)(const std::exception& error));

// Shows it as chosen; called by the loop.
void ShowError(const std::exception& error);

}  // namespace MAS
