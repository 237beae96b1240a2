#pragma once

#include <QByteArray>
#include <QIODevice>

// Passes UTF-8 text on to another device with every character that XML 1.0
// forbids written as U+FFFD: control characters other than tab, line feed and
// carriage return, U+FFFE, U+FFFF and surrogate halves. A name in a data file
// may hold such a character, and the SVG writer copies text as it is; one of
// them makes the whole file unreadable as XML. The text is filtered as it
// streams through; a character cut between two writes waits for the next one.
class XmlCharacterFilter : public QIODevice {
public:
    explicit XmlCharacterFilter(QIODevice* target);
    ~XmlCharacterFilter() override;

    bool isSequential() const override { return true; }
    // Passes on the part of a character still waiting, then closes. The
    // target stays open.
    void close() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool PassOn(const QByteArray& bytes);

    QIODevice* m_target;
    QByteArray m_waiting;  // the start of a character cut off at the end of a write
};
