#pragma once

#include <QString>
#include <QStringView>

// Number texts and fixed-width text columns.

// The sign form: a blank before a number that is zero or positive, a minus sign
// before a negative one (1809 gives " 1809", -44 gives "-44").
QString SignForm(long long value);
// The plain form: the digits, with a minus sign only when negative.
QString PlainForm(long long value);
// The print form of data and settings files: the sign form and one trailing blank.
QString PrintForm(long long value);
// The plain text of a number that may carry a fraction: 12.5, 1066, -44.
QString NumberText(double value);

// The numeric value of a text: blanks, tabs and line feeds are skipped wherever
// they stand; then an optional sign, digits, an optional decimal point with
// digits and an optional exponent (E or D and a signed integer) are read, up to
// the first other character. &H and &O read a hexadecimal or octal integer.
// A text with no number in front gives 0.
double TextToNumber(QStringView text);

// Rounds to the nearest whole number, halves to the even neighbour, limited to
// the range of int.
int RoundHalfEven(double value);

// The text left-aligned in a column of width characters: padded with blanks on
// the right, or cut to its first width characters.
QString PadRight(const QString& text, int width);
// The text right-aligned in a column of width characters: padded with blanks on
// the left, or cut to its LAST width characters.
QString PadLeft(const QString& text, int width);

// Line breaks changed in place and in one pass: QString::replace moves the
// rest of the text again for each batch of matches it finds, which on a text
// of millions of characters grows with the square of its length.
// Every CR LF becomes a LF:
void DropCarriageReturns(QString& text);
// A CR goes before every LF:
void AddCarriageReturns(QString& text);

// The text on one line: every CR, LF or CR LF folded into one blank.
QString FoldLineBreaks(const QString& text);

// A description as the records hold it: the first line and the rest, which is a
// single blank for a description of one line and holds no line break.
struct DescriptionParts {
    QString First;
    QString Rest;
};
// Splits at the first line break (CR LF, CR or LF). Every further line break
// becomes one blank, because the data file holds the rest on one line. The
// editors, the CSV import and the GEDCOM import all split so.
DescriptionParts SplitDescription(const QString& text);
// The text of the description box: the first line, and the rest on a line of
// its own when there is any.
QString JoinDescription(const QString& first, const QString& rest, const QString& lineBreak);

// The value limited to low .. high. The lower bound is tested first, so when
// low is above high the result is high. A fraction stays.
double Clamp(double value, double low, double high);
double Clamp(QStringView text, double low, double high);
