/*
 * Defines the flag that commands raise before they open a popup.
 */
#include "commands/popup_state.h"

bool popupped = false;
