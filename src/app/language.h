// The five languages of the program's texts and the switch between them.
// GUI thread only.
#pragma once

#include <functional>
#include <string>

#include <wx/fontenc.h>
#include <wx/string.h>

// The program's message catalog, under "locale/<lang>/LC_MESSAGES/".
inline constexpr const char* catalog_name = "morvaskholdem";

// Selects the language with code "en", "ro", "hu", "de" or "bg": stores it
// in the settings, replaces the active catalogs (nothing from the previous
// language stays) and runs the texts-changed hooks. False, with nothing
// changed, for any other code. A missing catalog leaves the English texts.
bool set_language(const wxString& code);

int current_language_index();
wxString current_language_code();
// The code at `index` of the language table; "" outside 0..language_count()-1.
wxString language_code(int index);
int default_language_index();
int language_count();

// The font encoding of the language's Windows code page (1251 for "bg",
// else 1250). Kept for the callers that name it; GTK fonts ignore it.
wxFontEncoding font_encoding_for(const wxString& code);

// The byte that stands for the euro sign in the current language's code
// page: 0x88 for Bulgarian, else 0x80.
unsigned char euro_byte();
// Raw code-page bytes with every 0x80 and 0x88 turned into euro_byte(), to
// be applied before the bytes are decoded.
std::string localize_euro_sign(const std::string& bytes);

// Called, in order of registration, after every language switch, so that
// texts kept translated in memory (hand and card names, notices) follow it.
// The result names the hook for remove_texts_changed_hook.
int add_texts_changed_hook(std::function<void()> hook);
void remove_texts_changed_hook(int id);

// Adds a directory to search for catalogs besides "locale" of the working
// directory (tests, or an installation run from elsewhere).
void add_catalog_dir(const wxString& dir);
