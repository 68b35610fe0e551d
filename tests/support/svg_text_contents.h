// The contents of an SVG file's text elements, as written (entities not
// decoded), in order.
#pragma once

#include <string>
#include <vector>

inline std::vector<std::string> SvgTextContents(const std::string& svg)
{
    std::vector<std::string> texts;
    for (std::size_t at = svg.find("<text "); at != std::string::npos; at = svg.find("<text ", at + 1)) {
        std::size_t open = svg.find('>', at), close = svg.find("</text>", at);
        if (open == std::string::npos || close == std::string::npos || close < open)
            break;
        texts.push_back(svg.substr(open + 1, close - open - 1));
    }
    return texts;
}
