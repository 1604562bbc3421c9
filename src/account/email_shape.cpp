/*
 * Judges an e-mail address by the positions of two characters.
 */
#include "account/email_shape.h"

bool email_shape_ok(const wxString& text)
{
  if (text.empty()) return false;
  const size_t at = text.find('@');
  const size_t dot = text.rfind('.');
  if (at == wxString::npos || dot == wxString::npos) return false;
  return dot + 1 < text.length() && dot > at;
}
