/*
 * Builds date text in the interface language by sharing the work between the message catalog and
 * strftime. format_date walks the format once: day and month names are looked up in the catalog,
 * while the text and conversions between them collect in a run that goes to strftime whole. The
 * tables follow the order of tm_wday and tm_mon, so those fields index them directly.
 */
#include "common/date_text.h"

#include <wx/intl.h>

namespace {

// The English names are the catalog's keys; the context tells the short
// "May" from the full one and a day from a month.
const char* const kWeekdays[7] = {
    wxTRANSLATE_IN_CONTEXT("weekday", "Sunday"),   wxTRANSLATE_IN_CONTEXT("weekday", "Monday"),
    wxTRANSLATE_IN_CONTEXT("weekday", "Tuesday"),  wxTRANSLATE_IN_CONTEXT("weekday", "Wednesday"),
    wxTRANSLATE_IN_CONTEXT("weekday", "Thursday"), wxTRANSLATE_IN_CONTEXT("weekday", "Friday"),
    wxTRANSLATE_IN_CONTEXT("weekday", "Saturday"),
};
const char* const kShortWeekdays[7] = {
    wxTRANSLATE_IN_CONTEXT("short weekday", "Sun"), wxTRANSLATE_IN_CONTEXT("short weekday", "Mon"),
    wxTRANSLATE_IN_CONTEXT("short weekday", "Tue"), wxTRANSLATE_IN_CONTEXT("short weekday", "Wed"),
    wxTRANSLATE_IN_CONTEXT("short weekday", "Thu"), wxTRANSLATE_IN_CONTEXT("short weekday", "Fri"),
    wxTRANSLATE_IN_CONTEXT("short weekday", "Sat"),
};
const char* const kMonths[12] = {
    wxTRANSLATE_IN_CONTEXT("month", "January"),   wxTRANSLATE_IN_CONTEXT("month", "February"),
    wxTRANSLATE_IN_CONTEXT("month", "March"),     wxTRANSLATE_IN_CONTEXT("month", "April"),
    wxTRANSLATE_IN_CONTEXT("month", "May"),       wxTRANSLATE_IN_CONTEXT("month", "June"),
    wxTRANSLATE_IN_CONTEXT("month", "July"),      wxTRANSLATE_IN_CONTEXT("month", "August"),
    wxTRANSLATE_IN_CONTEXT("month", "September"), wxTRANSLATE_IN_CONTEXT("month", "October"),
    wxTRANSLATE_IN_CONTEXT("month", "November"),  wxTRANSLATE_IN_CONTEXT("month", "December"),
};
const char* const kShortMonths[12] = {
    wxTRANSLATE_IN_CONTEXT("short month", "Jan"), wxTRANSLATE_IN_CONTEXT("short month", "Feb"),
    wxTRANSLATE_IN_CONTEXT("short month", "Mar"), wxTRANSLATE_IN_CONTEXT("short month", "Apr"),
    wxTRANSLATE_IN_CONTEXT("short month", "May"), wxTRANSLATE_IN_CONTEXT("short month", "Jun"),
    wxTRANSLATE_IN_CONTEXT("short month", "Jul"), wxTRANSLATE_IN_CONTEXT("short month", "Aug"),
    wxTRANSLATE_IN_CONTEXT("short month", "Sep"), wxTRANSLATE_IN_CONTEXT("short month", "Oct"),
    wxTRANSLATE_IN_CONTEXT("short month", "Nov"), wxTRANSLATE_IN_CONTEXT("short month", "Dec"),
};

// Without a catalog entry for this context and name, wxGetTranslation hands back the English text,
// so a missing translation never leaves a gap.
wxString translated(const char* context, const char* english)
{
  return wxGetTranslation(wxString::FromAscii(english), wxString(), wxString::FromAscii(context));
}

}  // namespace

wxString weekday_name(int wday, bool abbreviated)
{
  // Keeps a tm_wday out of range from indexing past the table; format_date then puts nothing in
  // the name's place.
  if (wday < 0 || wday > 6) return wxString();
  return abbreviated ? translated("short weekday", kShortWeekdays[wday]) : translated("weekday", kWeekdays[wday]);
}

wxString month_name(int month, bool abbreviated)
{
  if (month < 0 || month > 11) return wxString();
  return abbreviated ? translated("short month", kShortMonths[month]) : translated("month", kMonths[month]);
}

wxString format_date(const std::tm& tm, const wxString& format)
{
  wxString out;
  wxString rest;  // a run of the format for strftime
  auto flush = [&] {
    if (rest.empty()) return;
    char buf[256];
    const std::string f = rest.utf8_string();
    // A run too long for buf makes strftime return 0 and leaves the buffer's contents unspecified,
    // so the length n decides what is appended.
    const size_t n = std::strftime(buf, sizeof buf, f.c_str(), &tm);
    out += wxString::FromUTF8(buf, n);
    rest.clear();
  };
  for (size_t i = 0; i < format.length(); ++i) {
    const wxUniChar c = format[i];
    if (c != '%') {
      rest += c;
      continue;
    }
    if (i + 1 >= format.length()) {
      rest += "%%";  // a lone final percent sign is text
      continue;
    }
    const wxUniChar k = format[i + 1];
    wxString name;
    if (k == 'a') name = weekday_name(tm.tm_wday, true);
    else if (k == 'A') name = weekday_name(tm.tm_wday, false);
    else if (k == 'b' || k == 'h') name = month_name(tm.tm_mon, true);
    else if (k == 'B') name = month_name(tm.tm_mon, false);
    else {
      // For "%-d" this adds "%-", and the d follows as ordinary text on the next turn, so the run
      // holds "%-d" again.
      rest += c;  // strftime's own conversion ("%%" whole, so its second % starts nothing)
      rest += k;
      ++i;
      continue;
    }
    // The waiting run stands before the name in the format and must go out first: "%a, %-d. %b"
    // gives the weekday, then ", %-d. " through strftime, then the month.
    flush();
    out += name;
    ++i;
  }
  flush();
  return out;
}
