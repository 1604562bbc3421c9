// Text forms of money amounts, ordinals and the Hungarian number and rank
// suffixes; blank trimming.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include <wx/string.h>

// An amount in cents on real-money tables, in chips on play-money tables.
using money_t = int32_t;

// The language these helpers speak ("en", "ro", "hu", "de", "bg"); the
// language selection sets it. "en" until then.
void set_text_language(const wxString& code);
wxString text_language();
// The marks of the current language's numbers on screen: the group mark
// (',' English, '.' German and Romanian, a no-break space Hungarian and
// Bulgarian) and the decimal mark ('.' English, ',' the others).
wxUniChar number_group_mark();
wxUniChar number_decimal_mark();

// The euro sign inside the program (code pages are applied only at the
// byte boundary).
inline constexpr wchar_t euro_sign = L'\u20AC';

// "-12", "€12.50", "€12"; `cents` tells cents from chips.
wxString money_to_text(money_t amount, bool cents);
// Numbers and amounts as the screen shows them, in the language's usual
// writing: digits grouped in threes ("1,234,567" in English, "1.234.567" in
// German and Romanian, "1 234 567" with a no-break space in Hungarian and
// Bulgarian) and its decimal mark ("12.50", "12,50"). Edit fields show the
// same forms (read_typed_amount reads them back); files and the wire keep
// the plain forms above.
wxString number_text(long long n);
// `decimals`: whole euros too with two decimals ("€400.00"), for an amount
// shown beside others that have cents. Chips never have decimals.
wxString money_display_text(money_t amount, bool cents, bool decimals = false);
// True when some amount of a list has cents: then every amount of that list
// is shown with two decimals, else none is.
bool list_needs_decimals(const money_t* amounts, size_t count, bool cents);
// Amounts read together ("€0.50/€1.00", "€10+€1"), joined by `separator`,
// with decimals for all of them or for none.
wxString even_amounts(std::initializer_list<money_t> amounts, bool cents, const wxString& separator);

// Removes spaces and tabs from the left end, or with `right` the right end.
void trim_blanks(wxString& s, bool right);

// A finishing place: "1st", "12th" in English; in every other language as
// the catalog writes it ("3." in German and Hungarian, "3" in Romanian).
wxString ordinal_text(int n);
// "1st", "12th" whatever the language (the English hand history).
wxString english_ordinal(int n);

// The ablative suffix after the Hungarian name of rank 0 (two) .. 12 (ace),
// "tól"/"től", written on without a hyphen; empty unless the language is
// Hungarian.
wxString hu_from_suffix(int rank);
// The terminative suffix "ig" after the Hungarian name of a rank; empty
// unless the language is Hungarian.
wxString hu_to_suffix();
// A Hungarian word with a case ending written on: a final a/e grows long
// ("Dáma" + "ig" = "Dámáig"). Only the concatenation for an empty suffix.
wxString hu_attach(const wxString& word, const wxString& suffix);
// The sublative ("-ra"/"-re") or with `delative` the delative
// ("-ról"/"-ről") suffix after a number in figures; empty unless the
// language is Hungarian.
wxString hu_number_suffix(int n, bool cents, bool delative);
