// Text on the wire: bytes in Windows code page 1250 (English, Romanian,
// Hungarian, German) or 1251 (Bulgarian) to and from wxString. Never goes
// through the C locale. Nothing is lost wholesale: a character the code page
// cannot hold becomes '?', a byte it leaves undefined becomes U+FFFD. The euro
// sign is U+20AC in the program (0x80 in 1250, 0x88 in 1251).
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

enum class codepage_t { cp1250, cp1251 };

wxString codepage_to_text(const char* bytes, size_t size, codepage_t cp);
wxString codepage_to_text(const std::string& bytes, codepage_t cp);
// The text up to the first NUL byte, or all `capacity` bytes when none.
wxString codepage_cstr_to_text(const char* bytes, size_t capacity, codepage_t cp);

// Romanian s/t with comma below are written as their cedilla forms in 1250.
std::string codepage_from_text(const wxString& text, codepage_t cp);

// The euro sign's byte: 0x88 in 1251, 0x80 in 1250.
unsigned char codepage_euro_byte(codepage_t cp);

// 1251 for Bulgarian ("bg", "bg_BG"), 1250 for every other language.
codepage_t codepage_for_language(const wxString& language);

// The code page of the server connection, set with the language (any thread
// may read it).
void set_wire_codepage(codepage_t cp);
codepage_t wire_codepage();
wxString wire_to_text(const std::string& bytes);
std::string text_to_wire(const wxString& text);
