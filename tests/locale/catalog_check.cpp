#include "catalog_check.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

bool is_digit(wxUniChar c) { return c >= '0' && c <= '9'; }

// The printf conversions: argument number (1-based; counted in order when
// not numbered) -> length modifiers and conversion letter. "%%" is text.
// A malformed conversion is recorded under number 0.
std::multimap<int, wxString> placeholders(const wxString& s)
{
  std::multimap<int, wxString> out;
  int next = 1;
  for (size_t i = 0; i < s.length(); ++i) {
    if (s[i] != '%') continue;
    size_t j = i + 1;
    if (j < s.length() && s[j] == '%') {
      i = j;
      continue;
    }
    int number = 0;
    size_t k = j;
    while (k < s.length() && is_digit(s[k])) number = number * 10 + (s[k++] - '0');
    if (k < s.length() && s[k] == '$' && k > j) {
      j = k + 1;
    } else {
      number = 0;
    }
    while (j < s.length() && wxString("-+ #0").Find(s[j]) != wxNOT_FOUND) ++j;
    while (j < s.length() && (is_digit(s[j]) || s[j] == '*')) ++j;
    if (j < s.length() && s[j] == '.') {
      ++j;
      while (j < s.length() && (is_digit(s[j]) || s[j] == '*')) ++j;
    }
    wxString conv;
    while (j < s.length() && wxString("hlLqjzt").Find(s[j]) != wxNOT_FOUND) conv += s[j++];
    if (j >= s.length() || wxString("diouxXeEfFgGaAcspn").Find(s[j]) == wxNOT_FOUND) {
      out.emplace(0, s.Mid(i, j - i + 1));
      i = j;
      continue;
    }
    conv += s[j];
    out.emplace(number ? number : next++, conv);
    i = j;
  }
  return out;
}

wxString describe(const std::multimap<int, wxString>& m)
{
  wxString out;
  for (const auto& [n, c] : m) out += wxString::Format("%d:%s ", n, c);
  return out.empty() ? wxString("none") : out.Trim();
}

// The mark-up tags as the parser reads them, each with its parameters:
// "[b", "[c#RRGGBB", "[w0025", "[i0300", "[s08", "[tl200,c50]", a link with
// its attributes but its (translatable) name, and "[" for a bracket that
// opens plain text; then the count of closing brackets. Links' targets are
// gathered apart. Escaped brackets "\[" "\]" are text.
struct markup_t {
  std::vector<wxString> tags;
  std::vector<wxString> targets;
  int closing = 0;
};

markup_t markup(const wxString& s)
{
  markup_t out;
  for (size_t i = 0; i < s.length(); ++i) {
    const wxUniChar c = s[i];
    if (c == '\\' && i + 1 < s.length() && (s[i + 1] == '[' || s[i + 1] == ']' || s[i + 1] == '|')) {
      ++i;
      continue;
    }
    if (c == ']') {
      ++out.closing;
      continue;
    }
    if (c != '[' || i + 1 >= s.length()) continue;
    size_t p = i + 1;
    wxString tag = "[";
    if (s[p] == 'w') {
      size_t q = p + 1;
      while (q < s.length() && q < p + 5 && is_digit(s[q])) ++q;
      tag += s.Mid(p, q - p);
      out.tags.push_back(tag);
      tag = "[";
      p = q;
      if (p >= s.length()) continue;
    }
    const wxUniChar letter = s[p];
    if (letter == 'c' || letter == 'd') {
      tag += s.Mid(p, 8);
    } else if (letter == 'b') {
      tag += "b";
    } else if (letter == 'i' || letter == 's') {
      size_t q = p + 1;
      while (q < s.length() && q < p + 5 && is_digit(s[q])) ++q;
      tag += s.Mid(p, q - p);
    } else if (letter == 't' && i == 0) {
      size_t e = s.find(']', p);
      tag += s.Mid(p, e == wxString::npos ? wxString::npos : e - p);
    } else if (letter == 'l') {
      // "[l|name=..|href=..|color=..]": every attribute but the name.
      size_t e = p + 1;
      wxString attr, attrs;
      auto take = [&]() {
        if (attr.StartsWith("href=")) out.targets.push_back(attr.Mid(5));
        else if (!attr.StartsWith("name=") && !attr.empty()) attrs += "|" + attr;
        attr.clear();
      };
      for (; e < s.length() && s[e] != ']'; ++e) {
        if (s[e] == '\\' && e + 1 < s.length()) {
          attr += s[e];
          attr += s[++e];
        } else if (s[e] == '|') {
          take();
        } else {
          attr += s[e];
        }
      }
      take();
      tag += "l" + attrs;
    }
    out.tags.push_back(tag);
  }
  std::sort(out.tags.begin(), out.tags.end());
  std::sort(out.targets.begin(), out.targets.end());
  return out;
}

std::vector<wxString> alignments(const wxString& s)
{
  std::vector<wxString> out;
  for (const char* prefix : {"/center/", "/left/", "/right/"}) {
    for (size_t at = s.find(prefix); at != wxString::npos; at = s.find(prefix, at + 1))
      out.push_back(wxString::Format("%d:%s", int(at), prefix));
  }
  // In the order of the text, by position; compared without the positions.
  std::sort(out.begin(), out.end(), [](const wxString& a, const wxString& b) {
    return std::stoul(a.BeforeFirst(':').ToStdString()) < std::stoul(b.BeforeFirst(':').ToStdString());
  });
  for (wxString& a : out) a = a.AfterFirst(':');
  return out;
}

size_t count_of(const wxString& s, wxUniChar c) { return size_t(std::count(s.begin(), s.end(), c)); }

// Leading and trailing line breaks, and those inside.
struct breaks_t {
  size_t leading = 0, trailing = 0, inner = 0;
};
breaks_t breaks(const wxString& s)
{
  breaks_t b;
  const size_t all = count_of(s, '\n');
  while (b.leading < s.length() && s[b.leading] == '\n') ++b.leading;
  if (b.leading == s.length()) return {all, 0, 0};
  while (b.trailing < s.length() && s[s.length() - 1 - b.trailing] == '\n') ++b.trailing;
  b.inner = all - b.leading - b.trailing;
  return b;
}

// Menu accelerators: "&" before a letter ("&&" is an ampersand).
int accelerators(const wxString& s)
{
  int n = 0;
  for (size_t i = 0; i + 1 < s.length(); ++i) {
    if (s[i] != '&') continue;
    if (s[i + 1] == '&') {
      ++i;
      continue;
    }
    if (s[i + 1] != ' ' && s[i + 1] != '\n' && s[i + 1] != '\t') ++n;
  }
  return n;
}

wxString join(const std::vector<wxString>& v)
{
  wxString out;
  for (const wxString& s : v) out += (out.empty() ? "" : " ") + s;
  return out.empty() ? wxString("none") : out;
}

// Whether `c` is a capital (1), a small letter (-1) or no letter of our
// languages' alphabets (0): Latin, with the letters of Romanian, Hungarian
// and German, and Cyrillic. (The C locale the program runs in knows the
// case of ASCII letters only.)
int letter_case(wxUniChar c)
{
  const unsigned u = c.GetValue();
  if (u >= 'A' && u <= 'Z') return 1;
  if (u >= 'a' && u <= 'z') return -1;
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return 1;
  if (u >= 0xDF && u <= 0xFF && u != 0xF7) return -1;
  // Latin Extended-A and Romanian's comma-below letters: capital, then small.
  if ((u >= 0x100 && u <= 0x137) || (u >= 0x14A && u <= 0x177) || (u >= 0x218 && u <= 0x21B)) return u % 2 ? -1 : 1;
  if ((u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E)) return u % 2 ? 1 : -1;
  if (u >= 0x400 && u <= 0x42F) return 1;
  if (u >= 0x430 && u <= 0x45F) return -1;
  return 0;
}

// A translators' comment of a piece put after another text's colon.
bool stands_after_a_colon(const wxString& comments)
{
  wxString flat = comments;
  flat.Replace("\n", " ");
  while (flat.Replace("  ", " ") > 0) {}
  return flat.Contains("as a sentence of its own");
}

}  // namespace

const char* catalog_fault_name(catalog_fault kind)
{
  switch (kind) {
    case catalog_fault::placeholder: return "placeholder";
    case catalog_fault::markup_tag: return "mark-up tag";
    case catalog_fault::link_target: return "link target";
    case catalog_fault::alignment: return "alignment prefix";
    case catalog_fault::newlines: return "line breaks";
    case catalog_fault::tabs: return "tabs";
    case catalog_fault::accelerator: return "accelerator";
    case catalog_fault::codepage: return "code page";
    case catalog_fault::sentence_start: return "sentence start";
  }
  return "?";
}

std::vector<catalog_problem_t> check_translation(const wxString& english, const wxString& text, bool c_format,
                                                 bool two_lines, codepage_t cp)
{
  std::vector<catalog_problem_t> out;
  auto fault = [&out](catalog_fault kind, const wxString& detail) { out.push_back({kind, detail}); };
  if (c_format) {
    const auto want = placeholders(english), got = placeholders(text);
    if (want != got) fault(catalog_fault::placeholder, describe(want) + " -> " + describe(got));
  }
  const markup_t want = markup(english), got = markup(text);
  if (want.tags != got.tags || want.closing != got.closing)
    fault(catalog_fault::markup_tag, join(want.tags) + wxString::Format(" ]x%d", want.closing) + " -> " + join(got.tags) +
                                         wxString::Format(" ]x%d", got.closing));
  if (want.targets != got.targets) fault(catalog_fault::link_target, join(want.targets) + " -> " + join(got.targets));
  if (alignments(english) != alignments(text))
    fault(catalog_fault::alignment, join(alignments(english)) + " -> " + join(alignments(text)));
  const breaks_t be = breaks(english), bt = breaks(text);
  const bool inner_ok = be.inner == bt.inner || (two_lines && be.inner == 0 && bt.inner == 1);
  if (be.leading != bt.leading || be.trailing != bt.trailing || !inner_ok)
    fault(catalog_fault::newlines, wxString::Format("%d+%d+%d -> %d+%d+%d", int(be.leading), int(be.inner), int(be.trailing),
                                                    int(bt.leading), int(bt.inner), int(bt.trailing)));
  if (count_of(english, '\t') != count_of(text, '\t'))
    fault(catalog_fault::tabs, wxString::Format("%d -> %d", int(count_of(english, 9)), int(count_of(text, 9))));
  if (accelerators(english) != accelerators(text))
    fault(catalog_fault::accelerator, wxString::Format("%d -> %d", accelerators(english), accelerators(text)));
  // The text as the code page carries it (Romanian s/t with comma below
  // fold to the cedilla forms, as on the wire): any '?' it gains is a
  // character the code page does not have.
  const wxString back = codepage_to_text(codepage_from_text(text, cp), cp);
  if (count_of(back, '?') != count_of(text, '?')) {
    wxString lost;
    for (size_t i = 0; i < text.length(); ++i) {
      const wxString one(text[i]);
      if (one != "?" && codepage_to_text(codepage_from_text(one, cp), cp) == "?") lost += one;
    }
    fault(catalog_fault::codepage, lost);
  }
  return out;
}

std::vector<catalog_problem_t> check_catalog(const std::vector<po_entry_t>& entries, codepage_t cp,
                                             after_colon sentence)
{
  std::vector<catalog_problem_t> out;
  for (const po_entry_t& e : entries) {
    if (e.msgid.empty()) continue;  // the header
    const bool c_format = e.has_flag("c-format");
    const bool two_lines = e.comments.Contains("two lines");
    const bool after_a_colon = stands_after_a_colon(e.comments);
    for (size_t i = 0; i < e.msgstr.size(); ++i) {
      const wxString& text = e.msgstr[i];
      if (text.empty()) continue;
      const wxString& english = e.msgid_plural.empty() || i == 0 ? e.msgid : e.msgid_plural;
      std::vector<catalog_problem_t> problems = check_translation(english, text, c_format, two_lines, cp);
      const bool capital = sentence == after_colon::capital;
      if (after_a_colon && letter_case(text[0]) == (capital ? -1 : 1))
        problems.push_back({catalog_fault::sentence_start,
                            wxString(capital ? "wants a capital" : "wants a small") + " letter after the colon: " + text});
      for (catalog_problem_t p : problems) {
        p.detail = wxString::Format("line %d \"%s\"[%d]: ", e.line, e.msgid.Left(50), int(i)) + p.detail;
        out.push_back(p);
      }
    }
  }
  return out;
}
