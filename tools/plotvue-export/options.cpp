/*
 * Turns the command line into a ParseResult: options and inputs for a run, a request for help or
 * the version, or an error message for the user. The scan in parse_options takes one option at a
 * time and stops at the first bad one; rules that tie options together wait until the scan has
 * ended, so the order of the options does not matter to them. chosen_format works out the format
 * from the finished options, and serves those rules, refused_output and main alike. Only the usage
 * errors' text is made here; printing and exit codes are main's.
 */
#include "options.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <unistd.h>

namespace plotvue_export {

namespace {

// Numbers for the options without a short letter. They start at 1000, above any character, so that
// getopt_long's result can be switched on together with 'f' or 'q', and option_name can tell them
// from letters.
enum LongOnly {
    OptOutDir = 1000,
    OptVersion,
    OptSize,
    OptScroll,
    OptArrows,
    OptPage,
    OptMaxSize,
    OptCodePage,
    OptInPlace,
    OptZoom
};

// Takes a whole decimal number within [low, high], and leaves value alone on failure. The bounds
// must fit an int, or the cast at the end could change the number.
bool parse_int(std::string_view text, long low, long high, int &value)
{
    long result = 0;
    const char *first = text.data();
    const char *last = text.data() + text.size();
    // std::from_chars takes a minus sign but no plus, so the plus is stepped over: "+5" reads as
    // 5.
    if (first != last && *first == '+')
        first++;
    auto [end, ec] = std::from_chars(first, last, result);
    // The test of end refuses trailing text: "12px" stops at the p, short of last. An empty text,
    // or a plus alone, has no digits and fails too.
    if (ec != std::errc() || end != last || first == last || result < low || result > high)
        return false;
    value = (int)result;
    return true;
}

// "AxB" into two numbers within [low, high].
bool parse_pair(std::string_view text, char separator, long low, long high, std::pair<int, int> &value)
{
    // Splits at the first separator, and parse_int refuses what is left over: "800x600x2" gives
    // "800" and "600x2", and the second fails. The first number may be stored by then, so value
    // counts only when the result is true.
    size_t at = text.find(separator);
    if (at == std::string_view::npos)
        return false;
    return parse_int(text.substr(0, at), low, high, value.first) &&
           parse_int(text.substr(at + 1), low, high, value.second);
}

// The option getopt just stopped at, as the user wrote it.
std::string option_name(char **argv)
{
    // Inside a cluster such as "-qz", getopt has not yet moved past the argument, so a short
    // option is named from optopt. An unknown long option leaves optopt 0 and the long-only ones
    // have 1000 or more; for these the argument just passed is shown.
    if (optopt > 0 && optopt < 256)
        return std::string("-") + (char)optopt;
    return argv[optind - 1];
}

// "a4", "letter", either with ",landscape"; in any case.
bool parse_page(std::string_view value, Page &page)
{
    // This copy has to outlive text below, which is only a view into it. The cast to unsigned char
    // matters because tolower is undefined for negative values, which bytes above 127 can be.
    std::string lowered(value);
    for (char &c : lowered)
        c = (char)std::tolower((unsigned char)c);
    std::string_view text = lowered;
    // Each --page starts afresh: "a4,landscape" followed by a later "letter" ends as upright
    // letter paper.
    page.landscape = false;
    if (size_t comma = text.find(','); comma != std::string_view::npos) {
        // Only the exact word may follow the comma, so "a4," and "a4,landscape,x" are both
        // refused.
        if (text.substr(comma + 1) != "landscape")
            return false;
        page.landscape = true;
        text = text.substr(0, comma);
    }
    if (text == "a4")
        page.paper = PageSize::A4;
    else if (text == "letter")
        page.paper = PageSize::Letter;
    else
        return false;
    return true;
}

// Starts from a new ParseResult, so none of the options read before the error reach the caller.
ParseResult usage_error(std::string message)
{
    ParseResult result;
    result.outcome = ParseOutcome::UsageError;
    result.error = std::move(message);
    return result;
}

} // namespace

// The ranges and defaults told here are typed by hand, while parse_options holds its own limits: a
// change to one needs the same change in the other.
std::string usage_text()
{
    return "usage: plotvue-export [-f FORMAT] [-o OUTPUT | --out-dir DIR] [-j N] [-q] [--size WxH]\n"
           "                      [--scroll X,Y] [--arrows] [--max-size N]\n"
           "                      [--page a4|letter[,landscape]] [--code-page 850|1252]\n"
           "                      [--zoom PERCENT] [--in-place] [INPUT...]\n"
           "Converts Psion Grafel diagrams (.gfl) as Plotvue draws them. Without -o or\n"
           "--out-dir the output goes to standard output, one file per input; png, bmp,\n"
           "wmf and pdf go to a terminal only with -o -.\n"
           "An INPUT is a diagram file, - for standard input (named stdin), or a folder:\n"
           "every *.gfl under it (any case), converted into the same tree under --out-dir.\n"
           "With no INPUT, standard input is read when it is not a terminal.\n"
           "\n"
           "  -f, --format FORMAT  png, bmp (the Copy_Bitmap picture), wmf (placeable metafile,\n"
           "                       as Copy_Metafile records it), svg, pdf (the picture as\n"
           "                       vectors on a page of its size; with --page the printed\n"
           "                       page) or json (the tables), in any case; default: from\n"
           "                       -o's extension, else json\n"
           "  -o, --output FILE    write the one INPUT to FILE (- for standard output)\n"
           "      --out-dir DIR    write each INPUT to DIR/NAME.EXT (NAME: INPUT's base name\n"
           "                       without its extension; EXT: the format's); the diagrams\n"
           "                       of a folder keep their sub-folders under DIR\n"
           "  -j, --jobs N         convert up to N inputs at once (default 1)\n"
           "  -q, --quiet          no warnings, and no progress line (shown on a terminal\n"
           "                       once a run has lasted a second)\n"
           "      --size WxH       client size of the window (default: fit the whole diagram\n"
           "                       with an 8-pixel margin)\n"
           "      --scroll X,Y     scroll positions (default: 0,0 with --size, else fitted)\n"
           "      --arrows         draw arrowheads\n"
           "      --max-size N     scale the picture so that its larger side is N pixels\n"
           "                       (1 to 4096), after --size; png and bmp are drawn at 1:1\n"
           "                       and resampled by area averaging; json is unchanged\n"
           "      --page PAPER     pdf: the page File > Print prints on a4 or letter paper\n"
           "                       (a4,landscape or letter,landscape turn it), the window's\n"
           "                       width across it; default: a page the picture's size\n"
           "      --code-page 850|1252\n"
           "                       the code page the diagram's text is read in: 850, what\n"
           "                       the Psion writes (default), or 1252 (Windows ANSI)\n"
           "      --zoom PERCENT   draw what the window shows at that zoom (10 to 400,\n"
           "                       default 100), --size and --scroll in zoomed pixels;\n"
           "                       not for wmf or --page, which Plotvue draws at 100 %\n"
           "      --in-place       write into -o's file as it is (opened and truncated)\n"
           "                       instead of replacing it whole: for a thumbnail service\n"
           "                       that made the file and reads it back itself\n"
           "  -h, --help           show this help\n"
           "      --version        show the version\n"
           "\n"
           "An input that does not look like a diagram is still converted, with a warning.\n"
           "Exit status: 0 when every input was converted, 1 when one failed (or a folder\n"
           "held no diagram), 2 on bad usage.\n";
}

// An explicit -f wins over the file name: "-f png -o a.svg" gives png. Json is the last resort,
// which parse_options lets a named -o file reach only through its extension or -f.
OutputFormat chosen_format(const Options &options)
{
    if (options.format)
        return *options.format;
    if (options.output)
        if (auto format = format_from_path(*options.output))
            return *format;
    return OutputFormat::Json;
}

// A bad option ends the scan at once, so it is reported even when --help came before it. Help and
// version are answered before the rules between options, and help wins when both are given.
ParseResult parse_options(int argc, char **argv)
{
    // The last field is what getopt_long returns, so --format and -f arrive at the same case. The
    // row of zeros ends the table.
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
        {"quiet", no_argument, nullptr, 'q'},
        {"max-size", required_argument, nullptr, OptMaxSize},
        {"code-page", required_argument, nullptr, OptCodePage},
        {"in-place", no_argument, nullptr, OptInPlace},
        {"zoom", required_argument, nullptr, OptZoom},
        {nullptr, 0, nullptr, 0},
    };

    ParseResult result;
    Options &options = result.options;
    bool help = false;
    bool version = false;

    // Keeps getopt from printing messages of its own; the errors are worded here and reported by
    // main.
    opterr = 0;
    optind = 0; // a fresh scan, also when called more than once
    for (;;) {
        // The leading colon makes a missing value come back as ':' instead of '?', which gives it
        // a message apart from that of an unknown option.
        int c = getopt_long(argc, argv, ":f:o:j:hq", long_options, nullptr);
        if (c == -1)
            break;
        // optarg is null for an option that takes no value, and a std::string must not be built
        // from null.
        std::string value = optarg ? optarg : "";
        switch (c) {
        case 'f':
            options.format = format_from_name(value);
            if (!options.format)
                return usage_error("unknown format '" + value + "' (formats: png, bmp, wmf, svg, pdf, json)");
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
        case 'h': help = true; break;
        case 'q': options.quiet = true; break;
        case OptOutDir:
            if (value.empty())
                return usage_error("--out-dir needs a directory");
            options.out_dir = value;
            break;
        case OptVersion: version = true; break;
        // The braces give the local pair a scope of its own; without them the later case labels
        // would jump over its initialisation, which does not compile.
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
        case OptArrows: options.arrows = true; break;
        case OptPage:
            if (!parse_page(value, options.page))
                return usage_error("--page takes a4 or letter, either with ,landscape, not '" + value + "'");
            break;
        case OptMaxSize: {
            int max_size = 0;
            if (!parse_int(value, 1, kMaxPictureSize, max_size))
                return usage_error("--max-size takes a number of pixels from 1 to " + std::to_string(kMaxPictureSize) +
                                   ", not '" + value + "'");
            options.max_size = max_size;
            break;
        }
        case OptCodePage:
            // Compared as text, so "0850" is refused and std::stoi only ever sees one of two valid
            // numbers.
            if (value == "850" || value == "1252")
                options.code_page = std::stoi(value);
            else
                return usage_error("--code-page takes 850 or 1252, not '" + value + "'");
            break;
        case OptInPlace: options.in_place = true; break;
        case OptZoom:
            if (!parse_int(value, 10, 400, options.zoom))
                return usage_error("--zoom takes a percentage from 10 to 400, not '" + value + "'");
            break;
        case ':': return usage_error("option " + option_name(argv) + " needs a value");
        default: return usage_error("unknown option " + option_name(argv));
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
    // GNU getopt_long moves the operands behind the options as it scans, so "a.gfl -q b.gfl"
    // leaves both names from optind on.
    for (int k = optind; k < argc; k++)
        options.inputs.emplace_back(argv[k]);

    // The implied "-" is added before the checks below, so that they count it like one that was
    // typed.
    if (options.inputs.empty()) {
        if (isatty(STDIN_FILENO))
            return usage_error("no input file (give - to read standard input)");
        options.inputs.emplace_back("-");
    }
    // The stream can be consumed only once, so a second "-" would have nothing left to read.
    if (std::count(options.inputs.begin(), options.inputs.end(), "-") > 1)
        return usage_error("- (standard input) may be given once only");
    if (options.output && options.out_dir)
        return usage_error("-o and --out-dir exclude each other");
    // This counts arguments, not diagrams: a folder passes here as one input.
    if (options.output && options.inputs.size() > 1)
        return usage_error("-o takes one input; use --out-dir DIR for several");
    // Without a named file there is nothing to write into.
    if (options.in_place && (!options.output || *options.output == "-"))
        return usage_error("--in-place needs -o FILE");
    // Without this check chosen_format would fall back to Json, and a mistyped extension would
    // quietly get a file of tables.
    if (!options.format && options.output && *options.output != "-" && !format_from_path(*options.output))
        return usage_error("cannot tell the format from '" + *options.output + "': give -f");
    // Asked only now, since format and page may come after --zoom on the command line. An explicit
    // "--zoom 100" passes with wmf, and --page bars zoom only when the format is pdf.
    if (options.zoom != 100 &&
        (chosen_format(options) == OutputFormat::Wmf ||
         (chosen_format(options) == OutputFormat::Pdf && options.page.paper != PageSize::Fitted)))
        return usage_error("--zoom is for the window's pictures: wmf and the printed page are drawn at 100 %");
    result.outcome = ParseOutcome::Run;
    return result;
}

// Returns the message to refuse with, or an empty string when the run may go on.
std::string refused_output(const Options &options, bool stdout_is_terminal)
{
    // "-o -" sets options.output too, so asking for standard output by name is enough to pass.
    if (!stdout_is_terminal || options.out_dir || options.output)
        return {};
    // No -o is set at this point, so the format comes from -f or is the Json default; Json and Svg
    // are text and may be shown.
    OutputFormat format = chosen_format(options);
    if (format == OutputFormat::Json || format == OutputFormat::Svg)
        return {};
    return std::string(format_name(format)) +
           " data is not written to a terminal: give -o FILE, or -o - to write it there anyway";
}

} // namespace plotvue_export
