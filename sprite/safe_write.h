// Writing a file so that a failure never leaves it half written: the data
// goes to a temporary file beside the target, and only once all of it is on
// disk does that file take the target's place. A full disk, a write error or
// a killed program leave the old file as it was.
#pragma once

#include <functional>
#include <string>

// Calls `write` with the name of a fresh temporary file in the target's
// folder, ending in the target's extension (so writers that go by the name
// choose the same format); `write` writes the whole content there and says
// whether it succeeded. Returns "" once the target holds the new content,
// else what went wrong, in words for a message; the temporary file is gone
// either way.
std::string writesafely(const char* target, const std::function<bool(const char* path)>& write);
