#include "options.h"

#include <getopt.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>

namespace plotvue_export {

namespace {

enum LongOnly { OptOutDir = 1000, OptVersion, OptSize, OptScroll, OptArrows, OptPage, OptCodePage };

bool parse_int(std::string_view text, long low, long high, int &value)
{
    long result = 0;
    const char *first = text.data();
    const char *last = text.data() + text.size();
    if (first != last && *first == '+')
        first++;
    auto [end, ec] = std::from_chars(first, last, result);
    if (ec != std::errc() || end != last || first == last || result < low || result > high)
        return false;
    value = (int)result;
    return true;
}

// "AxB" into two numbers within [low, high].
bool parse_pair(std::string_view text, char separator, long low, long high, std::pair<int, int> &value)
{
    size_t at = text.find(separator);
    if (at == std::string_view::npos)
        return false;
    return parse_int(text.substr(0, at), low, high, value.first) &&
           parse_int(text.substr(at + 1), low, high, value.second);
}

// The option getopt just stopped at, as the user wrote it.
std::string option_name(char **argv)
{
    if (optopt > 0 && optopt < 256)
        return std::string("-") + (char)optopt;
    return argv[optind - 1];
}

ParseResult usage_error(std::string message)
{
    ParseResult result;
    result.outcome = ParseOutcome::UsageError;
    result.error = std::move(message);
    return result;
}

} // namespace

std::string usage_text()
{
    return "usage: plotvue-export [-f FORMAT] [-o OUTPUT | --out-dir DIR] [-j N] [--size WxH]\n"
           "                      [--scroll X,Y] [--arrows] [--page a4|letter]\n"
           "                      [--code-page 850|1252] INPUT.gfl...\n"
           "Converts Psion Grafel diagrams (.gfl) as Plotvue draws them. Without -o or\n"
           "--out-dir the output goes to standard output, one file per input.\n"
           "\n"
           "  -f, --format FORMAT  png, bmp (the Copy_Bitmap picture), wmf (placeable metafile,\n"
           "                       as Copy_Metafile records it), svg, pdf (the printed page) or\n"
           "                       json (the tables); default: from -o's extension, else json\n"
           "  -o, --output FILE    write the one INPUT to FILE\n"
           "      --out-dir DIR    write each INPUT to DIR/NAME.EXT (NAME: INPUT's base name\n"
           "                       without its extension; EXT: the format's)\n"
           "  -j, --jobs N         convert up to N inputs at once (default 1)\n"
           "      --size WxH       client size of the window (default: fit the whole diagram\n"
           "                       with an 8-pixel margin)\n"
           "      --scroll X,Y     scroll positions (default: 0,0 with --size, else fitted)\n"
           "      --arrows         draw arrowheads\n"
           "      --page a4|letter paper of the pdf page (default a4)\n"
           "      --code-page 850|1252\n"
           "                       the code page the diagram's text is read in: 850, what\n"
           "                       the Psion writes (default), or 1252 (Windows ANSI)\n"
           "  -h, --help           show this help\n"
           "      --version        show the version\n"
           "\n"
           "Exit status: 0 when every input was converted, 1 when one failed, 2 on bad usage.\n";
}

OutputFormat chosen_format(const Options &options)
{
    if (options.format)
        return *options.format;
    if (options.output)
        if (auto format = format_from_path(*options.output))
            return *format;
    return OutputFormat::Json;
}

ParseResult parse_options(int argc, char **argv)
{
    static const struct option long_options[] = {
        {"format", required_argument, nullptr, 'f'},
        {"output", required_argument, nullptr, 'o'},
        {"jobs", required_argument, nullptr, 'j'},
        {"help", no_argument, nullptr, 'h'},
        {"out-dir", required_argument, nullptr, OptOutDir},
        {"version", no_argument, nullptr, OptVersion},
        {"size", required_argument, nullptr, OptSize},
        {"scroll", required_argument, nullptr, OptScroll},
        {"arrows", no_argument, nullptr, OptArrows},
        {"page", required_argument, nullptr, OptPage},
        {"code-page", required_argument, nullptr, OptCodePage},
        {nullptr, 0, nullptr, 0},
    };

    ParseResult result;
    Options &options = result.options;
    bool help = false;
    bool version = false;

    opterr = 0;
    optind = 0;  // a fresh scan, also when called more than once
    for (;;) {
        int c = getopt_long(argc, argv, ":f:o:j:h", long_options, nullptr);
        if (c == -1)
            break;
        std::string value = optarg ? optarg : "";
        switch (c) {
        case 'f':
            options.format = format_from_name(value);
            if (!options.format)
                return usage_error("unknown format '" + value + "' (this build writes: json)");
            break;
        case 'o':
            if (value.empty())
                return usage_error("-o needs a file name");
            options.output = value;
            break;
        case 'j':
            if (!parse_int(value, 1, 1024, options.jobs))
                return usage_error("-j takes a number of jobs from 1 to 1024, not '" + value + "'");
            break;
        case 'h':
            help = true;
            break;
        case OptOutDir:
            if (value.empty())
                return usage_error("--out-dir needs a directory");
            options.out_dir = value;
            break;
        case OptVersion:
            version = true;
            break;
        case OptSize: {
            std::pair<int, int> size;
            if (!parse_pair(value, 'x', 1, 32767, size))
                return usage_error("--size takes WIDTHxHEIGHT from 1 to 32767, not '" + value + "'");
            options.size = size;
            break;
        }
        case OptScroll: {
            std::pair<int, int> scroll;
            if (!parse_pair(value, ',', -32768, 32767, scroll))
                return usage_error("--scroll takes X,Y from -32768 to 32767, not '" + value + "'");
            options.scroll = scroll;
            break;
        }
        case OptArrows:
            options.arrows = true;
            break;
        case OptPage:
            if (value == "a4")
                options.page = PageSize::A4;
            else if (value == "letter")
                options.page = PageSize::Letter;
            else
                return usage_error("--page takes a4 or letter, not '" + value + "'");
            break;
        case OptCodePage:
            if (value == "850" || value == "1252")
                options.code_page = std::stoi(value);
            else
                return usage_error("--code-page takes 850 or 1252, not '" + value + "'");
            break;
        case ':':
            return usage_error("option " + option_name(argv) + " needs a value");
        default:
            return usage_error("unknown option " + option_name(argv));
        }
    }
    if (help) {
        result.outcome = ParseOutcome::Help;
        return result;
    }
    if (version) {
        result.outcome = ParseOutcome::Version;
        return result;
    }
    for (int k = optind; k < argc; k++)
        options.inputs.emplace_back(argv[k]);

    if (options.inputs.empty())
        return usage_error("no input file");
    if (options.output && options.out_dir)
        return usage_error("-o and --out-dir exclude each other");
    if (options.output && options.inputs.size() > 1)
        return usage_error("-o takes one input; use --out-dir DIR for several");
    if (!options.format && options.output && !format_from_path(*options.output))
        return usage_error("cannot tell the format from '" + *options.output + "': give -f");
    result.outcome = ParseOutcome::Run;
    return result;
}

} // namespace plotvue_export
