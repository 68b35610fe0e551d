/*
 * Counts text noted without a font and calls the registered handler on the first note.
 */
#include <win16_gdi/text_without_font.h>

#include "platform/gdi/text/font_file.h"

#include <atomic>

namespace gdi::text {

namespace {

std::atomic<unsigned long> count{0};
std::atomic<NoFontHandler> handler{nullptr};

} // namespace

void NoteTextWithoutFont()
{
    // fetch_add returns the old count, so one thread sees 0; a handler set later misses it.
    if (count.fetch_add(1) == 0)
        if (NoFontHandler call = handler.load())
            call(FontFile::SystemRequest().name().c_str());
}

unsigned long TextWithoutFontCount()
{
    return count.load();
}

void SetNoFontHandler(NoFontHandler call)
{
    handler.store(call);
}

} // namespace gdi::text
