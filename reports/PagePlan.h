#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

class LinePrinter;
class UserInterface;

// Printed pages are worked out before anything is printed: which piece of which
// line goes on which page. Reports, category lists and chart strips are laid out
// here as plain data, and one thin loop prints a plan on any LinePrinter.

// Lines of text, each a view into text the caller keeps.
using TextLines = std::vector<QStringView>;

// The lines of a text separated by CR LF. A text without a break is one line,
// so an empty text is one empty line and a final break ends one empty line.
TextLines SplitLines(const QString& text);
// The lines would point into a string about to go away.
TextLines SplitLines(QString&& text) = delete;

// The length of the longest of the lines (0 when there are none).
qsizetype WidestLine(const TextLines& lines);

// One page: the header, then a run of consecutive text lines.
struct PlannedPage {
    qsizetype firstLine = 0;  // index of the first text line on the page
    qsizetype lineCount = 0;  // 0: the page holds only its header
    // The columns (from 1) of every line printed on the page; 0 .. 0 prints
    // whole lines.
    int firstColumn = 0;
    int lastColumn = 0;
    QString note;  // for the foot of the page

    bool operator==(const PlannedPage&) const = default;
};

struct PagePlan {
    QStringList header;  // the first lines of every page
    std::vector<PlannedPage> pages;

    // Appends pages for all lineCount lines of the text, starting on a new page. A page holds
    // linesPerPage lines, its header included, but at least one text line. A line that fills its
    // page starts the next one, even after the last line: that page then holds only the header. No
    // lines at all still give a page with the header.
    void AddRun(qsizetype lineCount, int linesPerPage, int firstColumn = 0, int lastColumn = 0,
                const QString& note = {});

    // How many text lines the plan prints over all its pages.
    long long TextLineCount() const;
};

// What a plan prints for a line: the whole line, or columns first .. last of
// it; a line that does not reach the first column prints as a single blank.
QString PlannedPiece(QStringView line, int firstColumn, int lastColumn);
// The same for the line of blanks spaces followed by rest.
QString PlannedPiece(qsizetype blanks, QStringView rest, int firstColumn, int lastColumn);

// The text lines a plan prints, each asked for when a page prints it: so the
// lines of a long text need not all exist at once.
class PlanLines {
public:
    virtual ~PlanLines() = default;
    virtual qsizetype Count() const = 0;
    // What a page of columns first .. last prints for line i: its PlannedPiece.
    virtual QString Piece(qsizetype i, int firstColumn, int lastColumn) const = 0;
};

// The lines of a text the caller keeps.
class TextPlanLines : public PlanLines {
public:
    explicit TextPlanLines(const TextLines& lines) : m_lines(lines) {}
    qsizetype Count() const override { return static_cast<qsizetype>(m_lines.size()); }
    QString Piece(qsizetype i, int firstColumn, int lastColumn) const override {
        return PlannedPiece(m_lines[static_cast<size_t>(i)], firstColumn, lastColumn);
    }

private:
    const TextLines& m_lines;
};

// Told how many text lines of the job are printed, of how many in all; answers
// false to cancel the job.
using PrintProgress = std::function<bool(long long done, long long total)>;

enum class PrintEnd { Printed, Failed, Cancelled };

// Prints the plan: for each page a new page, the header and the piece of each
// of its lines, then the end of the document. The note of a page is handed to
// the printer before the page is started, whenever it differs from the one
// before. Progress is told after every 256 text lines and at the end of every
// run of pages with the same columns. On the first printer failure its message
// is shown and the job given up; a cancel gives the job up quietly.
PrintEnd PrintPlan(const PagePlan& plan, const TextLines& lines, LinePrinter& printer,
                   UserInterface& ui, const PrintProgress& progress = {});
// The same for pages first .. last (from 0, within the plan) alone, numbered
// as in the whole plan: what they print is what PrintPlan prints on them.
PrintEnd PrintPlanPages(const PagePlan& plan, const TextLines& lines, LinePrinter& printer,
                        UserInterface& ui, size_t first, size_t last,
                        const PrintProgress& progress = {});
PrintEnd PrintPlanPages(const PagePlan& plan, const PlanLines& lines, LinePrinter& printer,
                        UserInterface& ui, size_t first, size_t last,
                        const PrintProgress& progress = {});
