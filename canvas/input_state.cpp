/*
 * At the start both buttons count as up and no export rectangle is awaited.
 */
#include "canvas/input_state.h"

bool mousedown = false;
bool released = true;
bool rightreleased = true;
bool setexrange = false;
bool edgeset = false;
