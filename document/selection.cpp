/*
 * Asks the watched list afresh at each call, so no copy can go stale; no list or an empty one
 * gives -1.
 */
#include "document/selection.h"

#include "document/document.h"
#include "kit/list_box.h"

namespace {

const MAS::ListBox* objectlist = nullptr;

}  // namespace

void watchobjectlist(const MAS::ListBox* list) { objectlist = list; }

int selected() { return !objectlist || objectlist->Size() == 0 ? -1 : objectlist->Selection(); }

std::string selectedname() { return objectnames[selected()]; }

DocumentView currentview() { return {selected(), frame}; }
