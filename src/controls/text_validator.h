// The validator of text fields: binds a text control to a string of its
// dialog (copied in and out by the dialog's transfer) and refuses typed
// characters that the field's rule forbids or that would pass its length.
// It knows the skinned text control (text_ctrl.h) and any toolkit text
// entry. The rule itself (text_rule_t) is plain and also filters pasted
// text. Lengths count characters. GUI thread only.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/validate.h>

class wxKeyEvent;

// Character rules of a field (our own values).
enum : long {
  TV_FILTER_NONE = 0,
  TV_ALNUM = 0x1,          // ASCII letters and digits only
  TV_INCLUDE_CHARS = 0x2,  // only characters of the include list
  TV_EXCLUDE_CHARS = 0x4,  // no character of the exclude list
};

// The four characters that names, passwords and addresses never hold.
extern const wxString kTextExcludedChars;

struct text_rule_t {
  long style = TV_FILTER_NONE;
  wxString includes;
  wxString excludes;
  int max_length = -1;  // negative: no limit

  // The character rule alone (no length): the field's style, and what the
  // text control takes at all (edit_char_allowed).
  bool allows(wxUniChar c) const;
  // Whether a typed printable character is taken by a field holding
  // `length` characters now. The limit counts the text as it stands: a
  // selection the key would replace does not make room.
  bool key_allowed(wxUniChar c, int length) const;
  // Text to be pasted into a field that will hold `kept` characters beside
  // it: the characters the rule refuses dropped, then cut to the room left.
  wxString filter(const wxString& text, int kept) const;
};

// One single-character string per character of the text, in order.
wxArrayString string_to_char_list(const wxString& text);

class CMyTextValidator : public wxValidator {
public:
  // bound may be null; max_length < 0: no limit. No character rule; the
  // exclude list holds kTextExcludedChars (active with TV_EXCLUDE_CHARS).
  explicit CMyTextValidator(wxString* bound = nullptr, int max_length = -1);
  CMyTextValidator(const CMyTextValidator& other);
  CMyTextValidator& operator=(const CMyTextValidator&) = delete;

  wxObject* Clone() const override { return new CMyTextValidator(*this); }
  // Every character of the text passes the rule (a disabled field always
  // passes). A failing field gets the focus with its text selected and a
  // bell; no message box.
  bool Validate(wxWindow* parent) override;
  // Always true; nothing moves without a bound string or a text window.
  bool TransferToWindow() override;
  bool TransferFromWindow() override;

  void set_style(long style) { m_rule.style = style; }
  void set_includes(const wxString& chars) { m_rule.includes = chars; }
  void set_excludes(const wxString& chars) { m_rule.excludes = chars; }
  void set_max_length(int n) { m_rule.max_length = n; }
  const text_rule_t& rule() const { return m_rule; }
  wxString* bound() const { return m_bound; }

  // The character filter (the validator's only event).
  void OnChar(wxKeyEvent& event);

private:
  text_rule_t m_rule;
  wxString* m_bound = nullptr;

  wxDECLARE_DYNAMIC_CLASS(CMyTextValidator);
};

// The text of a window the validator can read: a skinned text control or a
// toolkit text entry. False for any other window.
bool validator_read_text(wxWindow* window, wxString& text);

// Factories, one per kind of field; each binds `bound` (may be null).
CMyTextValidator player_name_validator(wxString* bound);
CMyTextValidator password_validator(wxString* bound);
CMyTextValidator first_name_validator(wxString* bound);
CMyTextValidator last_name_validator(wxString* bound);
CMyTextValidator street_validator(wxString* bound);
CMyTextValidator city_validator(wxString* bound);
CMyTextValidator zip_validator(wxString* bound);
CMyTextValidator email_validator(wxString* bound);
CMyTextValidator free_text_validator(wxString* bound, int max_length);
// max_length < 0: no limit.
CMyTextValidator digits_validator(wxString* bound, int max_length);
// Digits, the decimal and group marks of every language (',', '.', blanks);
// real money: 14 characters, else 16; with cents also the euro sign.
CMyTextValidator money_validator(wxString* bound, bool real_money, bool with_cents);
CMyTextValidator alnum_validator(wxString* bound);
