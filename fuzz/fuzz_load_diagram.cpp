// libFuzzer target for LoadDiagram: any bytes as a diagram file must load
// without a fault, and leave tables that every reader can walk safely.
#include "document/diagram.h"
#include "fuzz_support.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

fuzz::MemoryFile *memoryFile = nullptr;

using fuzz::Check;

void CheckTables()
{
    Check(nodeCount <= MAX_NODES, "nodeCount above capacity");
    Check(linkCount <= MAX_LINKS, "linkCount above capacity");
    for (int i = 0; i < nodeCount; i++) {
        const size_t length = strnlen(nodeText[i], NODE_TEXT_SIZE);
        Check(length < NODE_TEXT_SIZE, "node text without its NUL");
        Check(nodeLineCount[i] >= 1 && nodeLineCount[i] <= MAX_NODE_LINES, "nodeLineCount outside 1..10");
        Check(lineStart[i][0] == 0, "first line not at 0");
        for (int k = 0; k < nodeLineCount[i]; k++) {
            Check(lineStart[i][k] >= 0 && lineLength[i][k] >= 0, "negative line start or length");
            Check((size_t)(lineStart[i][k] + lineLength[i][k]) <= length, "line outside its text");
            if (k + 1 < nodeLineCount[i])
                Check(lineStart[i][k + 1] == lineStart[i][k] + lineLength[i][k] + 1, "lines not contiguous");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    memoryFile = new fuzz::MemoryFile("diagram.gfl");
    std::snprintf(fileName, sizeof(fileName), "%s", memoryFile->path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    memoryFile->fill(data, size);
    // Half the runs start from the program's start state, half from what
    // the previous input left, as a second Open would.
    if (size == 0 || (data[0] & 1) == 0)
        ClearDiagram();
    Check(LoadDiagram() == 0, "LoadDiagram failed on a readable file");
    CheckTables();
    return 0;
}
