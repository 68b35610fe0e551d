/*
 * One table ties each output format to its name and its dotted extension, and the lookups in both
 * directions scan it. Text from the command line is lowercased before it is compared, so the
 * table's strings must stay in lower case.
 */
#include "command_line/output_format.h"

#include <array>
#include <cctype>
#include <string>

namespace plotvue_export {

namespace {

struct FormatInfo {
    OutputFormat format;
    std::string_view name;
    std::string_view extension;
};

constexpr std::array<FormatInfo, 6> formats{{
    {OutputFormat::Json, "json", ".json"},
    {OutputFormat::Png, "png", ".png"},
    {OutputFormat::Bmp, "bmp", ".bmp"},
    {OutputFormat::Wmf, "wmf", ".wmf"},
    {OutputFormat::Svg, "svg", ".svg"},
    {OutputFormat::Pdf, "pdf", ".pdf"},
}};

const FormatInfo &info(OutputFormat format)
{
    for (const FormatInfo &f : formats)
        if (f.format == format)
            return f;
    // Reached only for a value outside the enum, since each enumerator has its row; a new one
    // without a row would pass as JSON.
    return formats[0];
}

std::string lower(std::string_view text)
{
    std::string result(text);
    for (char &c : result)
        c = (char)std::tolower((unsigned char)c);
    return result;
}

} // namespace

std::optional<OutputFormat> format_from_name(std::string_view name)
{
    std::string lowered = lower(name);
    for (const FormatInfo &f : formats)
        if (f.name == lowered)
            return f.format;
    return std::nullopt;
}

std::optional<OutputFormat> format_from_path(std::string_view path)
{
    // With the directory left on, "dir/.png" would get past the dot == 0 test below and count as a
    // PNG.
    size_t slash = path.find_last_of('/');
    std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    // A leading dot belongs to the name: ".png" has no extension, while "a.b.PNG" gives ".png".
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    std::string extension = lower(base.substr(dot));
    for (const FormatInfo &f : formats)
        if (f.extension == extension)
            return f.format;
    return std::nullopt;
}

std::string_view format_name(OutputFormat format)
{
    return info(format).name;
}

std::string_view format_extension(OutputFormat format)
{
    return info(format).extension;
}

} // namespace plotvue_export
