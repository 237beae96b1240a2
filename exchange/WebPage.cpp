/*
 * Turns the selected people or events of the data set into one self-contained HTML page. PageData
 * writes a JSON object holding the page's settings, the two category lists of the record kind and
 * three parallel arrays for the selected records. WebPageHtml copies the template and puts a
 * content-security policy, the style, that JSON and the script in place of four markers, in a
 * fixed order. The policy admits only the style and script whose SHA-256 hashes it carries.
 * ExportWebPageFile fills in a missing file name and date, writes the page and reports the outcome
 * through the user interface.
 */
#include "WebPage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <array>

#include "Exchange.h"
#include "WebViewerAssets.h"
#include "core/OutputFile.h"
#include "core/TimelineDatabase.h"
#include "core/UserInterface.h"

namespace {

void AppendNumber(QByteArray& out, long long value) {
    out += QByteArray::number(value);
}

// Every name is written, entry 0 and blank ones included, so a record's category value can be used
// directly as an index into this array.
void AppendList(QByteArray& out, const CategoryList& list) {
    out += '[';
    for (size_t i = 0; i < list.Names.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        AppendJsonString(out, list.Names[i]);
    }
    out += ']';
}

// A DescriptionRest of a single space stands for no second part, so only the first part is given;
// otherwise the two parts are joined by a newline.
QString Description(const TimelineRecord& r) {
    return r.DescriptionRest == u" " ? r.DescriptionFirst
                                     : r.DescriptionFirst + u'\n' + r.DescriptionRest;
}

const char* EraWord(EraStyle era) {
    switch (era) {
        case EraStyle::BceCe:
            return "bce";
        case EraStyle::Plain:
            return "plain";
        case EraStyle::BcAd:
            break;
    }
    return "bc";
}

// The records of the selection in the page's layout: names, descriptions,
// and per record year1, qualifier1, year2, qualifier2 and its categories.
template <typename Record, typename Categories>
void AppendRecords(QByteArray& out, const std::vector<Record>& records, Categories categories) {
    // The three arrays walk the selected records in the same order. In numbers a person takes 6
    // values (four dates and qualifiers, then faction and occupation) and an event takes 7, so for
    // people the values of record k start at index 6k.
    out += ",\"names\":[";
    bool first = true;
    for (const Record& r : records) {
        if (r.Selected) {
            out += first ? "" : ",";
            first = false;
            AppendJsonString(out, r.Name);
        }
    }
    out += "],\"descriptions\":[";
    first = true;
    for (const Record& r : records) {
        if (r.Selected) {
            out += first ? "" : ",";
            first = false;
            AppendJsonString(out, Description(r));
        }
    }
    out += "],\"numbers\":[";
    first = true;
    for (const Record& r : records) {
        if (!r.Selected) {
            continue;
        }
        out += first ? "" : ",";
        first = false;
        AppendNumber(out, r.Year1);
        out += ',';
        AppendNumber(out, r.Qualifier1);
        out += ',';
        AppendNumber(out, r.Year2);
        out += ',';
        AppendNumber(out, r.Qualifier2);
        for (int value : categories(r)) {
            out += ',';
            AppendNumber(out, value);
        }
    }
    out += ']';
}

QByteArray PageData(const TimelineDatabase& db, RecordKind kind, const WebPageOptions& options) {
    const bool people = kind == RecordKind::People;
    QByteArray out;
    // Names and descriptions take most of it; numbers some 20 bytes a record.
    out.reserve((people ? db.PeopleCount() : db.EventCount()) * 80 + 4096);
    out += "{\"format\":1,\"kind\":";
    out += people ? "\"people\"" : "\"events\"";
    out += ",\"file\":";
    AppendJsonString(out, options.FileName);
    out += ",\"selection\":";
    AppendJsonString(out, SelectionSummary(db, kind, options.Era));
    out += ",\"date\":";
    AppendJsonString(out, options.Date.toString(Qt::ISODate));
    out += ",\"era\":\"";
    out += EraWord(options.Era);
    out += "\",\"packed\":";
    out += options.Packed ? "true" : "false";
    out += ",\"lists\":[";
    // The list order matches the order of the categories lambda below: Factions then Occupations
    // for people, Groups then Nations for events.
    AppendList(out, people ? db.Factions : db.Groups);
    out += ',';
    AppendList(out, people ? db.Occupations : db.Nations);
    out += ']';
    if (people) {
        AppendRecords(out, db.People, [](const PersonRecord& r) {
            return std::array<int, 2>{r.Faction, r.Occupation};
        });
    } else {
        AppendRecords(out, db.Events, [](const EventRecord& r) {
            return std::array<int, 3>{r.Group, r.Nation1, r.Nation2};
        });
    }
    out += '}';
    return out;
}

// Gives the policy's source form, the base64 SHA-256 of the bytes between single quotes, for
// example 'sha256-…='.
QByteArray HashSource(QByteArrayView text) {
    return "'sha256-" + QCryptographicHash::hash(text, QCryptographicHash::Sha256).toBase64() + "'";
}

// Which entries of a list are left in: empty when all twenty are.
QString IncludedEntries(const CategoryList& list) {
    // Included entries from 1 up are named in order, with a blank name shown as "entry N". Entry 0
    // is added as "(none)" when it is included.
    QStringList names;
    bool all = true;
    for (int i = 1; i < CategoryCapacity; ++i) {
        if (!list.IsIncluded(i)) {
            all = false;
            continue;
        }
        const QString name = list.Names[static_cast<size_t>(i)].trimmed();
        names << (name.isEmpty() ? QStringLiteral("entry %1").arg(i) : name);
    }
    // The result is empty only when every entry from 1 up is included and entry 0 is not. If
    // nothing at all is included, the result is "none".
    if (list.IsIncluded(0)) {
        names << QStringLiteral("(none)");
    } else if (all) {
        return {};
    }
    return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}

int SelectedCount(const TimelineDatabase& db, RecordKind kind) {
    auto count = [](const auto& records) {
        return static_cast<int>(std::count_if(records.begin(), records.end(),
                                              [](const auto& r) { return r.Selected; }));
    };
    return kind == RecordKind::People ? count(db.People) : count(db.Events);
}

}  // namespace

// Year 0 and the plain style give the bare number. For example, -44 gives "44 BC" or "44 BCE", and
// 1066 gives "AD 1066" or "1066 CE".
QString EraYearText(int year, EraStyle era) {
    if (era == EraStyle::Plain || year == 0) {
        return QString::number(year);
    }
    if (era == EraStyle::BceCe) {
        return year < 0 ? QStringLiteral("%1 BCE").arg(-year) : QStringLiteral("%1 CE").arg(year);
    }
    return year < 0 ? QStringLiteral("%1 BC").arg(-year) : QStringLiteral("AD %1").arg(year);
}

void AppendJsonString(QByteArray& out, QStringView text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // flush writes text from run up to upTo as UTF-8 and moves run past upTo, which is the escaped
    // character. The final call writes the tail.
    qsizetype run = 0;  // start of the characters not yet written
    auto flush = [&](qsizetype upTo) {
        if (upTo > run) {
            // Surrogates are never escaped, so both halves of a pair fall in one slice and are
            // converted as a single character.
            out += text.sliced(run, upTo - run).toUtf8();
        }
        run = upTo + 1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Markup characters and the separators a script would end a line at
        // are escaped, so that no text closes the data block or reads as HTML.
        if (c == u'"' || c == u'\\' || c < 0x20 || c == u'<' || c == u'>' || c == u'&' ||
            c == 0x2028 || c == 0x2029) {
            flush(i);
            switch (c) {
                case u'"':
                    out += "\\\"";
                    break;
                case u'\\':
                    out += "\\\\";
                    break;
                case u'\n':
                    out += "\\n";
                    break;
                case u'\r':
                    out += "\\r";
                    break;
                case u'\t':
                    out += "\\t";
                    break;
                default:
                    out += "\\u";
                    out += kHex[(c >> 12) & 0xF];
                    out += kHex[(c >> 8) & 0xF];
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
            }
        }
    }
    flush(text.size());
    out += '"';
}

QString SelectionSummary(const TimelineDatabase& db, RecordKind kind, EraStyle era) {
    const bool people = kind == RecordKind::People;
    const int total = people ? db.PeopleCount() : db.EventCount();
    const int selected = SelectedCount(db, kind);
    // When every record is selected, the summary skips the list and year detail.
    if (selected == total) {
        return QStringLiteral("all records");
    }
    QStringList parts;
    const std::array<std::pair<QString, const CategoryList*>, 2> lists = {
        people ? std::pair{QStringLiteral("Factions"), &db.Factions}
               : std::pair{QStringLiteral("Groups"), &db.Groups},
        people ? std::pair{QStringLiteral("Occupations"), &db.Occupations}
               : std::pair{QStringLiteral("Nations"), &db.Nations}};
    for (const auto& [caption, list] : lists) {
        const QString entries = IncludedEntries(*list);
        if (!entries.isEmpty()) {
            parts << caption + QStringLiteral(": ") + entries;
        }
    }
    // The year span and its rule are always given once not everything is selected.
    parts << QStringLiteral("years %1 to %2, %3")
                 .arg(EraYearText(db.FilterStart, era), EraYearText(db.FilterEnd, era),
                      db.FilterRule == SpanRule::AnyTimeWithin
                          ? QStringLiteral("at any time within")
                          : QStringLiteral("wholly within"));
    // The summary reads as the selected count, "of", the total as CountText words it, then each
    // part, separated by "; ".
    return QStringLiteral("%1 of %2; ").arg(selected).arg(CountText(total, kind)) +
           parts.join(QStringLiteral("; "));
}

QByteArray WebPageHtml(const TimelineDatabase& db, RecordKind kind, const WebPageOptions& options) {
    const QByteArrayView style = WebViewerStyle();
    const QByteArrayView script = WebViewerScript();
    // Only the page's own style and script, by their hashes; nothing may be
    // fetched, framed, submitted or sent.
    const QByteArray policy = "default-src 'none'; script-src " + HashSource(script) +
                              "; style-src " + HashSource(style) +
                              "; base-uri 'none'; form-action 'none'";
    const QByteArray data = PageData(db, kind, options);
    const std::array<std::pair<QByteArrayView, QByteArrayView>, 4> parts = {{
        {"@POLICY@", policy},
        {"@STYLE@", style},
        {"@DATA@", data},
        {"@SCRIPT@", script},
    }};
    const QByteArrayView page = WebPageTemplate();
    QByteArray out;
    out.reserve(page.size() + policy.size() + style.size() + data.size() + script.size());
    qsizetype at = 0;
    // Each marker is searched from the end of the previous one, within the template only. Inserted
    // text is never searched, so a name containing "@SCRIPT@" is never mistaken for a marker.
    for (const auto& [marker, text] : parts) {
        // The build has checked that the template holds each marker, in this order.
        const qsizetype found = page.indexOf(marker, at);
        out += page.sliced(at, found - at);
        out += text;
        at = found + marker.size();
    }
    out += page.sliced(at);
    return out;
}

bool ExportWebPageFile(const TimelineDatabase& db, RecordKind kind, const QString& path,
                       WebPageOptions options, UserInterface& ui) {
    // options is taken by value, so these defaults do not reach the caller. An empty file name
    // becomes the data file's name without its folder, and an invalid date becomes today.
    if (options.FileName.isEmpty()) {
        options.FileName = QFileInfo(db.CurrentFileName).fileName();
    }
    if (!options.Date.isValid()) {
        options.Date = QDate::currentDate();
    }
    // WriteOutputFile returns a message on failure, which is shown before returning false. The
    // success message counts only the selected records.
    if (const auto problem = WriteOutputFile(path, WebPageHtml(db, kind, options))) {
        ui.ShowMessage(*problem);
        return false;
    }
    ui.ShowMessage(
        QStringLiteral("Exported %1 to %2")
            .arg(CountText(SelectedCount(db, kind), kind), QDir::toNativeSeparators(path)));
    return true;
}
