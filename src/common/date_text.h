// Dates in the interface language: day and month names from the message
// catalog (never from the C library's locale, which stays "C"), and a
// strftime whose name conversions use them. GUI thread only (the catalog).
#pragma once

#include <wx/string.h>

#include <ctime>

// Day of the week 0 (Sunday) .. 6, month 0 (January) .. 11, full or
// abbreviated ("Sun", "Jan"); "" outside the range.
wxString weekday_name(int wday, bool abbreviated);
wxString month_name(int month, bool abbreviated);

// strftime of `format` for `tm`, where %a %A %b %B (%h) are the names above
// and every other conversion is the C library's. Formats of the catalog
// decide the order; e.g. "%a, %-d. %b %Y %H:%M".
wxString format_date(const std::tm& tm, const wxString& format);
