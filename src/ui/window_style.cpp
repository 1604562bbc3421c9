/*
 * Adds the bits a skinned window needs to the requested style, then masks out the unwanted ones,
 * so asking for those has no effect.
 */
#include "ui/window_style.h"

#include <wx/defs.h>
#include <wx/toplevel.h>
#include <wx/dialog.h>

long dialog_window_style(long requested)
{
  return (requested | wxCLIP_CHILDREN | wxDIALOG_NO_PARENT) & ~long(wxRESIZE_BORDER | wxMAXIMIZE_BOX);
}

long frame_window_style(long requested)
{
  return (requested | wxCLIP_CHILDREN | wxTAB_TRAVERSAL) & ~long(wxRESIZE_BORDER | wxMAXIMIZE_BOX);
}

long frame_extra_style(long requested_extra) { return requested_extra | wxWS_EX_BLOCK_EVENTS; }
