// Asking fontconfig for a font by family and style, as the desktop's other
// programs find theirs: its best face for the request that the caller can
// draw with, and every file and folder the answer depends on.
#pragma once

#include "platform/gdi/text/font_request.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gdi::text {

struct FontconfigMatch {
    // Empty when fontconfig cannot be loaded or has no usable face.
    std::optional<FontChoice> choice;
    // fontconfig's configuration files and the folders that hold them, its
    // font folders (with the folders below them), and the configuration
    // files a user may add, whether they exist or not: a change to any of
    // them can change the answer.
    std::vector<std::string> watched;
};

// The faces fontconfig sorts best first for the request, tried in turn
// with `usable` (which may keep the face it opens) until one is taken.
FontconfigMatch MatchThroughFontconfig(const FontRequest& request,
                                       const std::function<bool(const FontChoice&)>& usable);

} // namespace gdi::text
