#pragma once

// Letter case of wide characters from two fixed tables of 666 pairs (Latin, Greek, Coptic,
// Cyrillic, Armenian, Georgian, circled and full-width Latin), independent of the C locale.
// Characters outside the tables map to themselves; 0 maps to 0.

/// The upper-case partner of `ch`, or `ch` itself when it is not a listed lower-case letter.
wchar_t toupperUnic(wchar_t ch);

/// The lower-case partner of `ch`, or `ch` itself when it is not a listed upper-case letter.
wchar_t tolowerUnic(wchar_t ch);

/// Upper-cases the null-terminated string `s` in place; the terminator stays.
void toupperUnicStr(wchar_t* s);

/// Lower-cases the null-terminated string `s` in place; the terminator stays.
void tolowerUnicStr(wchar_t* s);

namespace unicode_case {

/// Number of case pairs in each table (the terminating 0 not counted).
constexpr int kPairCount = 666;

/// The lower-case table: kPairCount code points ascending, then 0.
const wchar_t* lowerTable();

/// The upper-case table, parallel to lowerTable(): entry i is the partner of its entry i.
const wchar_t* upperTable();

}  // namespace unicode_case
