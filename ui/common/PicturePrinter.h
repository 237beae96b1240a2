#pragma once

#include <QString>

class QImage;

// Prints a picture of a window on one page of the printer chosen last.
class PicturePrinter {
public:
    virtual ~PicturePrinter() = default;
    // Returns false and sets *error to the system's text when printing failed.
    virtual bool PrintPicture(const QImage& picture, QString* error) = 0;
};
