#include "app/badwords.h"

#include "app/badwords_scramble.h"
#include "room_config.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

BadWords g_badwords;

bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Letters with at most one blank at each edge: anything else could match its
// own mask or the squeezed text's edge blanks again and again.
bool usable_body(const std::string& body)
{
  size_t begin = 0, end = body.size();
  if (begin < end && body[begin] == ' ') ++begin;
  if (begin < end && body[end - 1] == ' ') --end;
  if (begin == end) return false;
  for (size_t i = begin; i < end; ++i)
    if (!is_letter(static_cast<unsigned char>(body[i]))) return false;
  return true;
}

}  // namespace

void BadWords::insert(const std::string& pattern, size_t effective_length)
{
  // Patterns already held count with their prefix, the new one without it;
  // equal lengths keep the order of the file.
  auto it = patterns_.begin();
  while (it != patterns_.end() && it->size() >= effective_length) ++it;
  patterns_.insert(it, pattern);
}

void BadWords::add_lines(const std::string& text)
{
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    for (char& c : line) c = upper(c);
    if (!line.empty()) {
      bool prefixed = !is_letter(static_cast<unsigned char>(line[0]));
      std::string body = prefixed ? line.substr(1) : line;
      if (usable_body(body)) insert(line, body.size());
    }
    pos = text.find_first_not_of("\r\n", end);
    if (pos == std::string::npos) break;
  }
}

bool BadWords::filter(const wxString& line, wxString& out) const { return mask(chat_line_bounded(line), out); }

bool BadWords::mask(const wxString& line, wxString& out) const
{
  // The letters of the line between two blanks, each with its index in the
  // line (-1 for the edge blanks).
  std::string squeezed = " ";
  std::vector<long> index = {-1};
  for (size_t i = 0; i < line.length(); ++i) {
    wxUniChar c = line[i];
    if (c.IsAscii() && is_letter(static_cast<char>(c))) {
      squeezed += upper(static_cast<char>(c));
      index.push_back(static_cast<long>(i));
    }
  }
  squeezed += ' ';
  index.push_back(-1);

  // Stretches of the line that become "***", by their first and last index.
  // They never overlap (a masked letter matches nothing again), so the line
  // is rebuilt once at the end instead of after every match.
  std::vector<std::pair<long, long>> masked;
  std::vector<bool> covered(line.length(), false);
  // A letter next to a stretch: one already masked reads as '*'.
  auto letter_at = [&line, &covered](long i) {
    if (i < 0 || i >= static_cast<long>(line.length()) || covered[static_cast<size_t>(i)]) return false;
    wxUniChar c = line[i];
    return c.IsAscii() && is_letter(static_cast<char>(c));
  };

  for (const std::string& pattern : patterns_) {
    bool prefixed = !is_letter(static_cast<unsigned char>(pattern[0]));
    bool anywhere = prefixed && pattern[0] == '!';
    const std::string body = prefixed ? pattern.substr(1) : pattern;
    size_t from = 0;
    for (;;) {
      size_t at = squeezed.find(body, from);
      if (at == std::string::npos) break;
      size_t first = at + (body.front() == ' ' ? 1 : 0);
      size_t last = at + body.size() - 1 - (body.back() == ' ' ? 1 : 0);
      long begin = index[first], end = index[last];
      // Only the first occurrence is judged: inside a word, the pattern is done.
      if (!anywhere && (letter_at(begin - 1) || letter_at(end + 1))) break;
      for (size_t p = first; p <= last; ++p) squeezed[p] = '*';
      for (long p = begin; p <= end; ++p) covered[static_cast<size_t>(p)] = true;
      masked.emplace_back(begin, end);
      from = at + body.size();
    }
  }

  if (masked.empty()) {
    out = line;
    return false;
  }
  std::sort(masked.begin(), masked.end());
  out.clear();
  out.reserve(line.length());
  long next = 0;
  for (const auto& [begin, end] : masked) {
    out.append(line, static_cast<size_t>(next), static_cast<size_t>(begin - next));
    out += "***";
    next = end + 1;
  }
  out.append(line, static_cast<size_t>(next), wxString::npos);
  return true;
}

bool badwords_load_file(const std::string& path, uint32_t key)
{
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  std::string data;
  struct stat st {};
  bool ok = file && fstat(fileno(file.get()), &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    data.resize(static_cast<size_t>(st.st_size));
    ok = std::fread(data.data(), 1, data.size(), file.get()) == data.size();
  }
  if (!ok) {
    std::fprintf(stderr, "%s: cannot read the bad-words list\n", path.c_str());
    return false;
  }
  badwords_scramble(data, key);
  g_badwords.clear();
  g_badwords.add_lines(data);
  return true;
}

bool badwords_load() { return badwords_load_file("badwords.def", room::badwords_key); }

bool badwords_filter(const wxString& line, wxString& out) { return g_badwords.filter(line, out); }
