/*
 * Turns amounts, names, stages and times into history text, and player and table names into folder
 * and file names. The functions keep no state; the file-name ones build on the others, with
 * history_player_folder starting from safe_file_name and history_table_file_name from
 * strip_markup. Input that cannot be converted gives an empty string in strip_markup and
 * hh_time_text, so callers must allow for one.
 */
#include "table/history_text.h"

#include <cstdlib>
#include <cinttypes>

#include "ui/markup.h"

wxString format_money(money_t amount, bool real_money)
{
  const int64_t a = amount;
  // The sign is printed apart from the digits, so -150 in real money becomes "-", 1 and 50:
  // "-$1.50".
  const uint64_t abs = uint64_t(a < 0 ? -a : a);
  const char* sign = a < 0 ? "-" : "";
  if (!real_money) return wxString::Format("%s%" PRIu64, sign, abs);
  if (abs % 100 != 0) return wxString::Format("%s$%" PRIu64 ".%02u", sign, abs / 100, unsigned(abs % 100));
  return wxString::Format("%s$%" PRIu64, sign, abs / 100);
}

wxString hh_name(const wxString& name)
{
  wxString out;
  for (wxUniChar c : name) {
    const auto v = c.GetValue();
    if (v < 0x20 || v == 0x7F || (v >= 0x80 && v < 0xA0) || v == 0x2028 || v == 0x2029) continue;
    out += c;
  }
  return out;
}

wxString strip_markup(const wxString& text)
{
  // No pictures: a picture tag leaves the code it stands for.
  auto item = sf_parse(text, [](int) { return wxImage(); });
  return item ? sf_to_text(*item) : wxString();
}

wxString safe_file_name(const wxString& text)
{
  wxString out;
  for (wxUniChar c : text) {
    const auto v = c.GetValue();
    if ((v >= 'a' && v <= 'z') || (v >= 'A' && v <= 'Z') || (v >= '0' && v <= '9') || v == '_') out += c;
  }
  return out;
}

wxString history_player_folder(const wxString& name)
{
  wxString safe = safe_file_name(name);
  // Only ASCII characters are left here, so 200 characters are also 200 bytes.
  if (!safe.empty()) return safe.Left(200);
  const wxScopedCharBuffer utf8 = name.utf8_str();
  wxString hex;
  // Two digits per byte, so 100 bytes keep the hexadecimal name within the same 200 characters.
  for (size_t i = 0; i < utf8.length() && i < 100; ++i)
    hex += wxString::Format("%02X", unsigned(static_cast<unsigned char>(utf8.data()[i])));
  return hex.empty() ? wxString("_") : hex;
}

wxString history_table_file_name(const wxString& table_name)
{
  static const wxString forbidden = "/\\:*?\"<>|";
  wxString out;
  size_t bytes = 0;
  for (wxUniChar c : strip_markup(table_name)) {
    const auto v = c.GetValue();
    if (v < 0x20 || v == 0x7F || (v >= 0x80 && v < 0xA0) || forbidden.Find(c) != wxNOT_FOUND) continue;
    // The UTF-8 length is counted before the character is added, so the cut falls between
    // characters: at 199 bytes a two-byte letter ends the name.
    const size_t n = v < 0x80 ? 1 : v < 0x800 ? 2 : v < 0x10000 ? 3 : 4;
    if (bytes + n > 200) break;
    bytes += n;
    out += c;
  }
  return out;
}

wxString fold_street_text(int stage, bool stud)
{
  if (stud) {
    switch (stage) {
      case 4: return "on the 3rd Street";
      case 6: return "on the 4th Street";
      case 7: return "on the 5th Street";
      case 8: return "on the 6th Street";
      case 9: return "on the 7th Street";
    }
    return wxString();
  }
  switch (stage) {
    case 6: return "on the Flop";
    case 7: return "on the Turn";
    case 8: return "on the River";
  }
  // In flop games every other stage counts as before the flop, while an unlisted stud stage gives
  // an empty text.
  return "before Flop";
}

wxString hh_time_text(time_t server_time)
{
  struct tm t {};
  if (!localtime_r(&server_time, &t)) return wxString();
  char buf[64];
  if (strftime(buf, sizeof buf, "%Y/%m/%d - %H:%M:%S (CET)", &t) == 0) return wxString();
  return wxString::FromAscii(buf);
}
