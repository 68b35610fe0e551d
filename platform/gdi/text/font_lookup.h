// Finding the face for a font request: the match an earlier run remembered,
// while it holds and its file opens, or else fontconfig's (which is then
// remembered).
#pragma once

#include "platform/gdi/text/font_request.h"

#include <functional>
#include <optional>

namespace gdi::text {

// `open` tries a choice (and keeps what it opens); empty when no face is
// usable.
std::optional<FontChoice> LookUpFont(const FontRequest& request, const std::function<bool(const FontChoice&)>& open);

} // namespace gdi::text
