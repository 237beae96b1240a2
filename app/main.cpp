#include "Batch.h"
#include "ui/main/Desktop.h"

int main(int argc, char** argv) {
    if (IsBatchInvocation(argc, argv)) {
        return RunBatch(argc, argv);
    }
    return RunDesktop(argc, argv);
}
