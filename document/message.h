// The program's own messages: the kit's message box with an "OK" button,
// over whatever window runs.
#pragma once

#include <string>

// Up to three lines; empty ones are left out. popupped is set while it is up.
void showmessage(const char* title, const std::string& line1, const std::string& line2 = "",
                 const std::string& line3 = "");
