// The card deposit's 3-D Secure step: a self-submitting form page that the
// browser opens and posts to the card issuer's authentication page. Every
// server value is escaped for HTML; the page is written as a new private
// file in a private per-user folder and is never executed by this program.
#pragma once

#include <wx/string.h>

#include <string>

// "&", "<", ">", '"' and "'" as character references; the browser decodes
// them before it submits the form, so the peers receive the values as sent.
wxString escape_html(const wxString& text);

// True for an absolute "https://host..." address without blanks or control
// characters: the only addresses the 3-D Secure step hands to the browser.
bool is_https_url(const wxString& url);

// The return page of the step on the operator's web host: "https://" plus
// the host of the back-end address plus "/backend/tkvrterm.php". Empty when
// the back-end address has no host.
wxString s3d_term_url(const wxString& backend_address);

// The page text (CR LF line ends, UTF-8), every value escaped.
std::string s3d_page_text(const wxString& action, const wxString& pareq, const wxString& md,
                          const wxString& term_url);

// The folder the page goes into: $XDG_RUNTIME_DIR/<product>, or
// ~/.cache/<product> when the runtime folder is not set.
std::string s3d_default_dir();

// Writes "s3d.html" into `dir` (created 0700 when missing; refused when it is
// a symbolic link, not a folder or not the user's) as a new file, mode 0600,
// opened with O_EXCL|O_NOFOLLOW after any earlier page has been removed.
// Every write is checked. Returns "file://" plus the page's path, or empty
// (and no file left behind) when the page could not be written.
wxString write_s3d_page(const std::string& dir, const wxString& action, const wxString& pareq,
                        const wxString& md, const wxString& term_url);

// Removes a page left by an earlier run (called at start-up).
void remove_s3d_page(const std::string& dir);
