// What a list's window shows, as one text: the rows in view (each row's
// id, group, flags, colour and its cells' mark-up), the selection, the first
// row in view and the row count (the scroll bar's range). Two equal keys
// paint the same picture: a refill that changed nothing in view (the lobby
// asks for its table list every few seconds) need not repaint the list.
#pragma once

#include <wx/string.h>

class ListModel;

wxString list_shown_key(const ListModel& model);
