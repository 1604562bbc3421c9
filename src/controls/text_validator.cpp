/*
 * Holds a field to one text_rule_t and moves its text between the window and a bound string.
 * OnChar asks key_allowed about typed characters and swallows the refused ones, filter applies the
 * same character rule to longer text, and Validate tests the finished text on the style bits
 * alone. The two transfer methods copy without any check. Windows are recognised by dynamic_cast,
 * CMyTextCtrl before wxTextEntry, and other kinds pass untouched. The factories configure a
 * validator and return it by value.
 */
#include "controls/text_validator.h"

#include "common/money_text.h"
#include "common/text_chars.h"
#include "controls/text_ctrl.h"
#include "controls/text_edit.h"

#include <wx/textentry.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <climits>

const wxString kTextExcludedChars = "'\"\\%";

namespace {
const wxString kDigits = "0123456789";

// Compares code points, so the locale has no say and accented letters are refused.
bool ascii_alnum(wxUint32 v) { return (v >= '0' && v <= '9') || (v >= 'a' && v <= 'z') || (v >= 'A' && v <= 'Z'); }
}  // namespace

bool text_rule_t::allows(wxUniChar c) const
{
  // The style bits add up: a character must pass each test that is switched on, and
  // edit_char_allowed applies even with TV_FILTER_NONE.
  if (!edit_char_allowed(c)) return false;
  if ((style & TV_ALNUM) && !ascii_alnum(c.GetValue())) return false;
  if ((style & TV_INCLUDE_CHARS) && includes.Find(c) == wxNOT_FOUND) return false;
  if ((style & TV_EXCLUDE_CHARS) && excludes.Find(c) != wxNOT_FOUND) return false;
  return true;
}

bool text_rule_t::key_allowed(wxUniChar c, int length) const
{
  // With a limit of 19, a field holding 18 characters takes one more and a field holding 19 takes
  // none.
  if (max_length >= 0 && length >= max_length) return false;
  return allows(c);
}

wxString text_rule_t::filter(const wxString& text, int kept) const
{
  wxString out;
  // With max_length 19 and 15 characters kept, 4 may be added. A field already at or over its
  // limit gives 0, never a negative number that size_t would turn into a huge one.
  const size_t room = max_length < 0 ? text.length() : size_t(std::max(0, max_length - std::max(0, kept)));
  for (wxUniChar c : text) {
    if (out.length() >= room) break;
    // Refused characters use up no room: with room for 4 and the quote excluded, "a'bcdef" gives
    // "abcd".
    if (allows(c)) out += c;
  }
  return out;
}

wxArrayString string_to_char_list(const wxString& text)
{
  wxArrayString list;
  for (wxUniChar c : text) list.Add(wxString(c));
  return list;
}

// On false, text keeps what it held before; a null window also ends there, since both casts give
// null.
bool validator_read_text(wxWindow* window, wxString& text)
{
  if (auto* t = dynamic_cast<CMyTextCtrl*>(window)) {
    text = t->get_value();
    return true;
  }
  if (auto* e = dynamic_cast<wxTextEntry*>(window)) {
    text = e->GetValue();
    return true;
  }
  return false;
}

wxIMPLEMENT_DYNAMIC_CLASS(CMyTextValidator, wxValidator);

CMyTextValidator::CMyTextValidator(wxString* bound, int max_length) : m_bound(bound)
{
  // The list has no effect until set_style switches on TV_EXCLUDE_CHARS.
  m_rule.excludes = kTextExcludedChars;
  m_rule.max_length = max_length;
  Bind(wxEVT_CHAR, &CMyTextValidator::OnChar, this);
}

CMyTextValidator::CMyTextValidator(const CMyTextValidator& other)
    : wxValidator(), m_rule(other.m_rule), m_bound(other.m_bound)
{
  wxValidator::Copy(other);
  // Event bindings are not copied with the object, so each clone must bind its own handler or it
  // would filter nothing. The bound pointer is shared: all copies read and write the same string,
  // which must outlive them.
  Bind(wxEVT_CHAR, &CMyTextValidator::OnChar, this);
}

bool CMyTextValidator::Validate(wxWindow*)
{
  wxWindow* w = GetWindow();
  if (!w || !w->IsEnabled()) return true;
  wxString text;
  if (!validator_read_text(w, text)) return true;
  bool ok = true;
  for (wxUniChar c : text) {
    // The field's own rule; what the program put there itself may hold
    // characters no key could type, which is not the player's fault.
    if ((m_rule.style & TV_ALNUM) && !ascii_alnum(c.GetValue())) ok = false;
    if ((m_rule.style & TV_INCLUDE_CHARS) && m_rule.includes.Find(c) == wxNOT_FOUND) ok = false;
    if ((m_rule.style & TV_EXCLUDE_CHARS) && m_rule.excludes.Find(c) != wxNOT_FOUND) ok = false;
    if (!ok) break;
  }
  if (ok) return true;
  if (!wxValidator::IsSilent()) wxBell();
  w->SetFocus();
  // Negative ends mean 0 and the length, so this selects the whole text.
  if (auto* t = dynamic_cast<CMyTextCtrl*>(w)) t->set_selection(-1, -1);
  return false;
}

bool CMyTextValidator::TransferToWindow()
{
  if (!m_bound) return true;
  wxWindow* w = GetWindow();
  if (auto* t = dynamic_cast<CMyTextCtrl*>(w))
    t->set_value(*m_bound);
  else if (auto* e = dynamic_cast<wxTextEntry*>(w))
    e->SetValue(*m_bound);
  return true;
}

bool CMyTextValidator::TransferFromWindow()
{
  if (!m_bound) return true;
  wxString text;
  // A window that cannot be read leaves the bound string as it was.
  if (validator_read_text(GetWindow(), text)) *m_bound = text;
  return true;
}

void CMyTextValidator::OnChar(wxKeyEvent& event)
{
  wxWindow* w = GetWindow();
  const int uc = int(event.GetUnicodeKey());
  // Keys (cursor keys, Backspace, Delete, Ctrl+C as code 3) and shortcuts
  // are never refused; the text control decides what they do.
  if (!w || uc == WXK_NONE || uc < 32 || uc == 127 || event.ControlDown() != event.AltDown() ||
      event.MetaDown()) {
    // Ctrl or Alt alone marks a shortcut. Both together, which is how AltGr can arrive, do not, so
    // characters typed with AltGr still go through the rule.
    event.Skip();
    return;
  }
  wxString text;
  validator_read_text(w, text);
  if (m_rule.key_allowed(wxUniChar(wxUint32(uc)), int(text.length()))) {
    event.Skip();
    return;
  }
  // Without Skip the event ends here, and the character never reaches the control.
  if (!wxValidator::IsSilent()) wxBell();
}

// --- factories -------------------------------------------------------------------

namespace {
CMyTextValidator excluding(wxString* bound, int max_length)
{
  CMyTextValidator v(bound, max_length);
  v.set_style(TV_EXCLUDE_CHARS);
  return v;
}

CMyTextValidator including(wxString* bound, int max_length, const wxString& chars)
{
  CMyTextValidator v(bound, max_length);
  v.set_style(TV_INCLUDE_CHARS);
  v.set_includes(chars);
  return v;
}
}  // namespace

CMyTextValidator player_name_validator(wxString* bound) { return excluding(bound, 19); }
CMyTextValidator password_validator(wxString* bound) { return excluding(bound, 31); }
CMyTextValidator first_name_validator(wxString* bound) { return excluding(bound, 19); }
CMyTextValidator last_name_validator(wxString* bound) { return excluding(bound, 24); }
CMyTextValidator street_validator(wxString* bound) { return excluding(bound, 49); }
CMyTextValidator city_validator(wxString* bound) { return excluding(bound, 39); }
CMyTextValidator zip_validator(wxString* bound) { return excluding(bound, 14); }

CMyTextValidator email_validator(wxString* bound)
{
  CMyTextValidator v = excluding(bound, 99);
  // This replaces the list rather than adding to it, so the default characters are named again
  // beside the blank.
  v.set_excludes(kTextExcludedChars + " ");
  return v;
}

CMyTextValidator free_text_validator(wxString* bound, int max_length)
{
  CMyTextValidator v = excluding(bound, max_length);
  // With nothing to exclude, only edit_char_allowed and the length limit remain.
  v.set_excludes(wxString());
  return v;
}

CMyTextValidator digits_validator(wxString* bound, int max_length)
{
  return including(bound, max_length < 0 ? INT_MAX : max_length, kDigits);
}

CMyTextValidator money_validator(wxString* bound, bool real_money, bool with_cents)
{
  // The marks go in as typed, in every language and on chips too: the
  // amount reader (read_typed_amount) judges them, and refuses with a
  // reason what it cannot read. A mark dropped here would change the
  // amount's magnitude without a word ("10,50" becoming 1050).
  wxString chars = kDigits + ".," + " " + wxUniChar(no_break_space);
  if (real_money && with_cents) chars << wxUniChar(euro_sign);
  // The limit counts marks and blanks too: "1,234.50" takes 8 of the 14 or 16 characters.
  return including(bound, real_money ? 14 : 16, chars);
}

CMyTextValidator alnum_validator(wxString* bound)
{
  CMyTextValidator v(bound, 30);
  v.set_style(TV_ALNUM);
  return v;
}
