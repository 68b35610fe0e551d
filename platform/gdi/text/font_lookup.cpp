/*
 * Tries the cached match first and asks fontconfig only when that is absent or will not open.
 */
#include "platform/gdi/text/font_lookup.h"

#include "platform/gdi/text/font_match.h"
#include "platform/gdi/text/font_match_cache.h"

namespace gdi::text {

std::optional<FontChoice> LookUpFont(const FontRequest& request, const std::function<bool(const FontChoice&)>& open)
{
    FontMatchCache cache;
    if (std::optional<FontChoice> remembered = cache.find(request); remembered && open(*remembered))
        return remembered;
    // Only a found face is stored, so a failed search is repeated on the next run.
    FontconfigMatch match = MatchThroughFontconfig(request, open);
    if (match.choice)
        cache.store(request, *match.choice, match.watched);
    return match.choice;
}

} // namespace gdi::text
