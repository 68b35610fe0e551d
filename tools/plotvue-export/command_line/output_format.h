// The output formats plotvue-export writes, by name and by extension.
#pragma once

#include <optional>
#include <string_view>

namespace plotvue_export {

enum class OutputFormat { Json, Png, Bmp, Wmf, Svg, Pdf };

// "json", "png", ... (as given to -f, in any case).
std::optional<OutputFormat> format_from_name(std::string_view name);

// The format an output path's extension names, if any (".json", ...).
std::optional<OutputFormat> format_from_path(std::string_view path);

std::string_view format_name(OutputFormat format);
std::string_view format_extension(OutputFormat format); // with the dot

} // namespace plotvue_export
