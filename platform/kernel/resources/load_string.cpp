// LoadString: a text of the program's string table, cut to the buffer
// between two characters.
#include <windows.h>

#include "platform/kernel/window_text.h"
#include "platform/kernel/resources/resource_table.h"
#include "platform/kernel/resources/string_table.h"

#include <cstring>

int LoadString(HANDLE hInstance, WORD wID, LPSTR lpBuffer, int nBufferMax)
{
    (void)hInstance; // one module per process: its resources serve every instance
    if (!lpBuffer || nBufferMax <= 0)
        return 0;
    std::optional<std::string> text = kernel::FindString(kernel::ModuleResources(), wID);
    if (!text) {
        lpBuffer[0] = '\0';
        return 0;
    }
    return static_cast<int>(kernel::window_text::CopyCut(lpBuffer, static_cast<size_t>(nBufferMax), *text));
}
