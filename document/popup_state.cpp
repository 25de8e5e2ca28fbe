/*
 * Starts false, as no window is up yet.
 */
#include "document/popup_state.h"

bool popupped = false;
