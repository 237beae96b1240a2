#include "Batch.h"
#include "DesktopEntry.h"

int main(int argc, char** argv) {
    if (IsBatchInvocation(argc, argv)) {
        return RunBatch(argc, argv);
    }
    return RunDesktop(argc, argv);
}
