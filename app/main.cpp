/*
 * Parses the arguments; a desktop outcome runs RunDesktop, and any other goes with the parse to
 * RunBatch.
 */
#include "Batch.h"
#include "DesktopEntry.h"

int main(int argc, char** argv) {
    const ParsedCommandLine parsed = ParseBatchCommandLine(CommandLineArguments(argc, argv));
    if (parsed.What == ParsedCommandLine::Outcome::Desktop) {
        return RunDesktop(argc, argv);
    }
    return RunBatch(argc, argv, parsed);
}
