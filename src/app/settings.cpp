/*
 * Keeps settings as keys and values in the sections of one INI file, worked on through the INI
 * cache. Section and key names are percent-escaped on the way in and decoded when listed; values
 * pass unchanged. file() registers the current file with the cache, giving it on_change as the
 * callback that marks changes. settings_commit then hands the whole text to deferred_write, either
 * at once or, with a scheduler set, in one posted call for a batch of changes. The state is plain
 * globals without a lock, so calls from several threads would race.
 */
#include "app/settings.h"

#include "app/deferred_writes.h"
#include "common/hex.h"
#include "common/ini_cache.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

wxString g_file = "settings.ini";
// False until file() has registered the current g_file with the cache; settings_use_file clears it
// for the next name.
bool g_private_set = false;

// Deferred writes: changes since the last commit, and whether a commit is
// already on its way.
settings_scheduler_t g_scheduler;
bool g_dirty = false;
bool g_commit_posted = false;

// What the cache is told of the file: false while its last write failed
// and waits for the next try, so that it keeps the file as unsaved (and
// writes even an unchanged value again).
bool on_change()
{
  g_dirty = true;
  // Read before the commit below: the job that commit queues replaces the failed one in its slot,
  // and the failure would no longer show.
  const bool failed = deferred_failed(ini_path_bytes(g_file));
  if (!g_scheduler) return settings_commit() && !failed;
  if (!g_commit_posted) {
    g_commit_posted = true;
    g_scheduler([] {
      // Cleared first, so that the next change posts a commit of its own.
      g_commit_posted = false;
      settings_commit();
    });
  }
  return !failed;
}

const wxString& file()
{
  if (!g_private_set) {
    ini_set_private(g_file);  // it holds the remembered password and player names
    ini_defer_saves(g_file, on_change);
    g_private_set = true;
  }
  return g_file;
}

struct option_default_t {
  const char* key;
  bool on;
};
const option_default_t option_defaults[] = {
    {"opt_muck_losing_hands", false}, {"opt_dont_show_winning", false}, {"opt_animation", true},
    {"opt_sound", true},              {"opt_images", true},             {"opt_always_refresh", false},
    {"opt_notify_my_turn", true},     {"opt_show_chip_amount", true},   {"opt_show_strength", true},
    {"opt_show_chat_cards", true},
};

// The percent sign is escaped too, so that decoding gives back the exact name: "%41" is stored as
// "%2541", where a bare "%41" would come back as "A".
bool needs_escape(wxUniChar c)
{
  return c == '%' || c == '=' || c == '[' || c == ']' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

wxString settings_encode_name(const wxString& name)
{
  wxString out;
  for (wxUniChar c : name) {
    if (needs_escape(c)) out += wxString::Format("%%%02X", static_cast<unsigned>(c.GetValue()));
    else out += c;
  }
  return out;
}

wxString settings_decode_name(const wxString& name)
{
  wxString out;
  for (size_t i = 0; i < name.length(); ++i) {
    // Only a percent sign with two hex digits after it is decoded: "%3D" gives 3 * 16 + 13 = 61,
    // the equals sign. Anything else, such as a "%" at the end, stays as it stands.
    if (name[i] == '%' && i + 2 < name.length()) {
      int hi = hex_value(name[i + 1]), lo = hex_value(name[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += wxUniChar(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += name[i];
  }
  return out;
}

wxString settings_get(const wxString& key, const wxString& section)
{
  return ini_get(file(), settings_encode_name(section), settings_encode_name(key));
}

bool settings_set(const wxString& key, const wxString& value, const wxString& section)
{
  return ini_set(file(), settings_encode_name(section), settings_encode_name(key), value);
}

void settings_defer_commits(settings_scheduler_t scheduler)
{
  // Without a scheduler no later call would write the pending changes, so they are written now;
  // from then on on_change commits each change itself.
  if (!scheduler) settings_commit();
  g_scheduler = std::move(scheduler);
  g_commit_posted = false;  // one posted to the scheduler before may never run
}

// True means that nothing had changed or that the text was written or queued, so it does not prove
// that the disk has it. False comes only from a write done at once that failed.
bool settings_commit()
{
  if (!g_dirty) return true;
  g_dirty = false;
  // Owner-only: it holds the remembered password and player names.
  return deferred_write(ini_path_bytes(file()), ini_cached_text(file()), 0600);
}

bool settings_delete(const wxString& key, const wxString& section)
{
  return ini_delete(file(), settings_encode_name(section), settings_encode_name(key));
}

ini_section_t settings_get_section(const wxString& section)
{
  // What the disk holds once the writes under way have landed.
  settings_commit();
  std::string queued;
  // A write still queued, under way or failed is newer than the file, so its text is parsed
  // instead.
  ini_file_t disk = deferred_pending(ini_path_bytes(file()), queued) ? parse_ini_text(queued.data(), queued.size())
                                                                     : load_ini_file(file());
  ini_section_t result;
  const ini_section_t* found = disk.find_section(settings_encode_name(section));
  if (!found) return result;
  result.name = settings_decode_name(found->name);
  for (auto* p = found->entries.first(); p; p = p->next)
    result.entries.append(ini_entry_t{settings_decode_name(p->data.key), p->data.value});
  return result;
}

void settings_use_file(const wxString& name)
{
  // Must come before g_file changes, because settings_commit writes to whatever file g_file names.
  settings_commit();
  ini_defer_saves(g_file, {});
  g_file = name;
  g_private_set = false;
}

wxString settings_file() { return g_file; }

wxString settings_language()
{
  wxString code = settings_get("language", "registry");
  return code.empty() ? wxString("en") : code;
}

// An empty value takes the default from the table, or off for a key not listed there. Other text
// is read as a number, so "2" is on and "yes", having no digits, is off.
bool settings_get_option(const wxString& key)
{
  wxString value = settings_get(key, "registry");
  if (value.empty()) {
    for (const auto& d : option_defaults)
      if (key == d.key) return d.on;
    return false;
  }
  return std::atol(value.utf8_str()) != 0;
}

bool settings_set_option(const wxString& key, bool on) { return settings_set(key, on ? "1" : "0", "registry"); }

int settings_get_int(const wxString& key, int def)
{
  wxString value = settings_get(key, "registry");
  if (value.empty()) return def;
  long n = std::strtol(value.utf8_str(), nullptr, 10);
  // Brings a number outside the range of int to its nearest end: "3000000000" gives 2147483647.
  // Text without digits gives 0, not `def`.
  return static_cast<int>(std::clamp<long>(n, INT_MIN, INT_MAX));
}

bool settings_set_int(const wxString& key, int value)
{
  return settings_set(key, wxString::Format("%d", value), "registry");
}

int settings_deck_id()
{
  int id = settings_get_int("opt_deck_id", 0);
  // An id outside 0 to 2 falls back to 0 and is not moved to the nearest one: a stored 3 gives 0,
  // not 2.
  return id >= 0 && id <= 2 ? id : 0;
}

int settings_dealer_level() { return settings_get_int("dealer_level", 3); }

wxString settings_chat_section(const wxString& login) { return login + "_chat"; }

wxString settings_image_section(const wxString& login) { return login + "_image"; }

// Goes past settings_get, so it decodes the names itself. A time without digits reads as 0.
std::vector<buddy_t> settings_buddies()
{
  std::vector<buddy_t> buddies;
  const ini_section_t* section = get_cached_ini(file()).contents.find_section("buddies");
  if (!section) return buddies;
  for (auto* p = section->entries.first(); p; p = p->next)
    buddies.push_back({settings_decode_name(p->data.key), std::strtoul(p->data.value.utf8_str(), nullptr, 10)});
  return buddies;
}

bool settings_add_buddy(const wxString& name, std::time_t when)
{
  std::vector<buddy_t> buddies = settings_buddies();
  // With ten kept, the oldest goes first, even when the name is one of them
  // (it is then written anew below).
  while (buddies.size() >= max_buddies) {
    auto oldest = std::min_element(buddies.begin(), buddies.end(),
                                   [](const buddy_t& a, const buddy_t& b) { return a.time < b.time; });
    settings_delete(oldest->name, "buddies");
    // Dropped from the local list as well, whatever settings_delete returned, so that the loop
    // ends.
    buddies.erase(oldest);
  }
  return settings_set(name, wxString::Format("%u", static_cast<unsigned>(when)), "buddies");
}
