#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include "Csv.h"

class TimelineDatabase;
class UserInterface;

// How years are written: "500 BC" and "AD 500", "500 BCE" and "500 CE", or the
// stored number ("-500"). A stored year below zero is that many years before
// the common era; year 0 is written 0 in every style.
enum class EraStyle { BcAd, BceCe, Plain };

QString EraYearText(int year, EraStyle era);

struct WebPageOptions {
    EraStyle Era = EraStyle::BcAd;
    bool Packed = false;  // the page opens with packed rows
    QString FileName;     // the data file's name, for the title
    QDate Date;           // the day of the export, for the title
};

// One HTML page that shows the selected people or events of db as a chart on
// its own: the records as JSON in a data block, the viewer's script and style
// inline, and a policy that lets no other script run and nothing be fetched.
// Every text of the data set reaches the page only inside the data block, with
// <, >, & and the line and paragraph separators escaped.
QByteArray WebPageHtml(const TimelineDatabase& db, RecordKind kind, const WebPageOptions& options);

// Text as a JSON string, quotes included, safe inside an HTML script element.
void AppendJsonString(QByteArray& out, QStringView text);

// What the selection chose, for the page's title: "all records" when every
// record of the kind is selected, else the count, the entries of the two lists
// that are left in and the span of years.
QString SelectionSummary(const TimelineDatabase& db, RecordKind kind, EraStyle era);

// Writes the page to path through OutputFile, the data file's name and today's
// date in its title. Tells "Exported N people to FILE" or the error.
bool ExportWebPageFile(const TimelineDatabase& db, RecordKind kind, const QString& path,
                       WebPageOptions options, UserInterface& ui);
