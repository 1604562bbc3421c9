/*
 * Builds one text from the row count, scroll position and selection, then the rows in view in
 * display order, so that two states can be compared as strings.
 */
#include "controls/list_shown.h"

#include "controls/list_model.h"
#include "ui/markup.h"

wxString list_shown_key(const ListModel& model)
{
  const int count = model.get_item_count(), first = model.first_visible();
  wxString key = wxString::Format("%d %d %d\n", count, first, model.get_selection());
  // The row half in view at the bottom too.
  for (int i = first; i < count && i <= first + model.visible_rows(); ++i) {
    const list_row_t* row = model.get_row(i, true);
    if (!row) continue;
    key << wxString::Format("%llu %d %d %s", static_cast<unsigned long long>(row->id), row->group, row->flags,
                            row->colour.IsOk() ? row->colour.GetAsString(wxC2S_HTML_SYNTAX) : wxString("-"));
    // Asking for an item parses the mark-up of a cell not drawn before.
    for (size_t c = 0; c < row->cells.size(); ++c) key << '\t' << sf_serialize(row->item(int(c)));
    key << '\n';
  }
  return key;
}
