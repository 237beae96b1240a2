#pragma once

#include <QPaintDevice>
#include <QSizeF>
#include <QString>

#include <memory>

class QIODevice;
class SvgStreamEngine;

// A paint device that writes an SVG document while it is painted: every
// rectangle, line, polygon, path, picture and text goes to the output device
// as one element the moment the painter draws it, in the painter's order, so
// a picture of any size costs the memory of one element, not of the whole
// document. Texts stay texts (their font, size and weight), so names can be
// searched and copied. Sizes are in pixels of 1/96 inch.
//
// The output device gets UTF-8; whatever it refuses ends the writing (the
// device keeps its own error), and painter.end() returns false.
class SvgStream : public QPaintDevice {
public:
    SvgStream(QIODevice* out, QSizeF size, const QString& title, const QString& description);
    ~SvgStream() override;
    SvgStream(const SvgStream&) = delete;
    SvgStream& operator=(const SvgStream&) = delete;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSizeF m_size;
    std::unique_ptr<SvgStreamEngine> m_engine;
};
