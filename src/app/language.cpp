#include "app/language.h"

#include "app/settings.h"
#include "common/codepage.h"
#include "common/money_text.h"

#include <wx/intl.h>
#include <wx/translation.h>

#include <vector>

namespace {

// The catalogs' language by its canonical name: naming it by wxLanguage
// makes the toolkit build its table of every language it knows first.
struct language_t {
  const char* code;
  const char* canonical;
};

const language_t languages[] = {
    {"en", "en_US"}, {"ro", "ro_RO"}, {"hu", "hu_HU"}, {"de", "de_DE"}, {"bg", "bg_BG"},
};
constexpr int count = static_cast<int>(sizeof languages / sizeof languages[0]);

int g_current = 0;
unsigned char g_euro_byte = 0x80;
bool g_default_dir_added = false;

struct hook_t {
  int id;
  std::function<void()> call;
};
int g_next_hook_id = 1;

std::vector<hook_t>& hooks()
{
  static std::vector<hook_t> list;
  return list;
}

int find_language(const wxString& code)
{
  for (int i = 0; i < count; ++i)
    if (code == languages[i].code) return i;
  return -1;
}

}  // namespace

bool set_language(const wxString& code)
{
  int index = find_language(code);
  if (index < 0) return false;
  g_current = index;
  g_euro_byte = code == "bg" ? 0x88 : 0x80;
  set_text_language(code);
  set_wire_codepage(codepage_for_language(code));
  settings_set("language", code, "registry");

  if (!g_default_dir_added) {
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix("locale");
    g_default_dir_added = true;
  }
  // A fresh set of catalogs, built before it replaces the old one: the
  // switch is whole, and the old language's catalogs go with the old object.
  // No wxLocale: it needs the system locale to be generated and would switch
  // number formatting.
  auto* translations = new wxTranslations;
  translations->SetLanguage(languages[index].canonical);
  translations->AddStdCatalog();
  translations->AddCatalog(catalog_name);  // English has none; a missing one keeps English
  wxTranslations::Set(translations);

  // A copy: a hook may add or remove hooks.
  std::vector<hook_t> current = hooks();
  for (const hook_t& hook : current) hook.call();
  return true;
}

int current_language_index() { return g_current; }

wxString current_language_code() { return languages[g_current].code; }

wxString language_code(int index) { return index >= 0 && index < count ? languages[index].code : ""; }

int default_language_index() { return 0; }

int language_count() { return count; }

wxFontEncoding font_encoding_for(const wxString& code)
{
  return code == "bg" ? wxFONTENCODING_CP1251 : wxFONTENCODING_CP1250;
}

unsigned char euro_byte() { return g_euro_byte; }

std::string localize_euro_sign(const std::string& bytes)
{
  std::string out = bytes;
  for (char& c : out) {
    auto b = static_cast<unsigned char>(c);
    if (b == 0x80 || b == 0x88) c = static_cast<char>(g_euro_byte);
  }
  return out;
}

int add_texts_changed_hook(std::function<void()> hook)
{
  hooks().push_back({g_next_hook_id, std::move(hook)});
  return g_next_hook_id++;
}

void remove_texts_changed_hook(int id)
{
  std::erase_if(hooks(), [id](const hook_t& h) { return h.id == id; });
}

void add_catalog_dir(const wxString& dir) { wxFileTranslationsLoader::AddCatalogLookupPathPrefix(dir); }
