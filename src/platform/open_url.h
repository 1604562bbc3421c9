// Opens a web address in the player's default browser.
#pragma once

#include <functional>
#include <string>

#include <wx/string.h>

// Starts the program that shows `url`; true when it could be started.
using url_launcher_t = std::function<bool(const std::string& url)>;

// Replaces the launcher (tests); an empty one restores the default, which
// runs xdg-open with the address as its only argument, without a shell.
void set_url_launcher(url_launcher_t launcher);

// Told when an address the checks let through could not be shown: the
// launcher could not start, or xdg-open gave up (no browser could be
// opened). Called on the caller's thread or on a reaping thread: the
// handler must hand the news to the GUI thread itself. Empty: nobody.
using url_failure_t = std::function<void(const std::string& url)>;
void set_url_failure_handler(url_failure_t handler);

// The installation directory whose pages may be opened as file: addresses;
// the working directory when not set. Forgets the added directories.
void set_url_file_root(const std::string& dir);

// One more directory whose .html pages may be opened (a private folder the
// program writes its own pages into); adding one twice changes nothing.
void add_url_file_root(const std::string& dir);

// The address handed to the launcher for `url`, or empty when it may not be
// opened: only http and https addresses and .html pages inside the
// installation directory or an added directory are.
std::string checked_url(const wxString& url);

// The page an address names, for the player's eyes: its scheme, host, port
// and path, without the user, the query and the fragment (they carry the
// session id and form data).
std::string url_page_name(const std::string& url);

// Opens the address; anything refused is reported on the debug output.
// False when refused or when the launcher could not start.
bool open_url(const wxString& url);
