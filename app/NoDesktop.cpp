/*
 * RunDesktop for builds without windows: a usage error, status 2.
 */
#include "BatchOutput.h"
#include "DesktopEntry.h"

using namespace Qt::StringLiterals;

int RunDesktop(int&, char**) {
    return UsageError(u"this build has no desktop program; give a batch option"_s);
}
