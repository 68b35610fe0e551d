/*
 * Turns the command line into an Options record plus an outcome: run, help, version or usage
 * error. The table option_rules is the centre: it yields both the long and the short option tables
 * for getopt_long, and the matching rule's function checks a value and stores it. After the scan,
 * take_inputs collects the operands from getopt's global optind, so it must follow scan_options,
 * and clashing_options then judges the finished record. Throughout, an empty string means success
 * and any other text is the usage error. refused_output is a separate check, made with the parsed
 * options and the state of standard output.
 */
#include "command_line/options.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace plotvue_export {

namespace {

// Values start above any character code, so a long-only key cannot collide with a short option's
// letter. short_options treats every key from OptOutDir up as having no letter, so OptOutDir must
// remain the lowest.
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

bool parse_int(std::string_view text, long low, long high, int &value)
{
    long result = 0;
    const char *first = text.data();
    const char *last = text.data() + text.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is skipped here and "+5"
    // reads as 5.
    if (first != last && *first == '+')
        first++;
    auto [end, ec] = std::from_chars(first, last, result);
    // The whole text must be a number: "12px" stops before last and is refused, as are an empty
    // text, a lone "+" and a number too big for long. value is written only on success, so a
    // caller's default survives a refusal.
    if (ec != std::errc() || end != last || first == last || result < low || result > high)
        return false;
    value = (int)result;
    return true;
}

// "AxB" into two numbers within [low, high].
bool parse_pair(std::string_view text, char separator, long low, long high, std::pair<int, int> &value)
{
    // Splits at the first separator: "640x480" gives 640 and 480, while "1x2x3" leaves "2x3" for
    // the second number, which parse_int refuses. When only the second half is bad, value.first
    // has already changed, so callers parse into a local pair and store it on success.
    size_t at = text.find(separator);
    if (at == std::string_view::npos)
        return false;
    return parse_int(text.substr(0, at), low, high, value.first) &&
           parse_int(text.substr(at + 1), low, high, value.second);
}

// The option getopt just stopped at, as the user wrote it.
std::string option_name(char **argv)
{
    // For a short option optopt holds its letter. It is 0 for an unknown long option and 1000 or
    // more for a long-only one, and then the word getopt just passed, at optind - 1, is quoted. A
    // long option that shares a short key is named by its letter: "--format" without a value is
    // reported as "-f".
    if (optopt > 0 && optopt < 256)
        return std::string("-") + (char)optopt;
    return argv[optind - 1];
}

// "a4", "letter", either with ",landscape"; in any case.
bool parse_page(std::string_view value, Page &page)
{
    std::string lowered(value);
    for (char &c : lowered)
        c = (char)std::tolower((unsigned char)c);
    std::string_view text = lowered;
    // Reset first, so that the last --page decides alone: "a4,landscape" followed by "letter" ends
    // up upright.
    page.landscape = false;
    if (size_t comma = text.find(','); comma != std::string_view::npos) {
        // Everything after the first comma must be exactly this word, so "a4," and
        // "a4,landscape,x" are both refused.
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

ParseResult usage_error(std::string message)
{
    // Starts from a fresh result, so options gathered before the error do not reach the caller.
    ParseResult result;
    result.outcome = ParseOutcome::UsageError;
    result.error = std::move(message);
    return result;
}

} // namespace

std::string usage_text()
{
    // The ranges and defaults in this text are written by hand. A change to a limit in
    // option_rules, or to kMaxPictureSize, has to be repeated here.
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

OutputFormat chosen_format(const Options &options)
{
    // An explicit -f beats the extension: "-f svg -o x.png" writes svg. clashing_options and
    // refused_output ask this function too, so their checks agree on the format.
    if (options.format)
        return *options.format;
    if (options.output)
        if (auto format = format_from_path(*options.output))
            return *format;
    return OutputFormat::Json;
}

namespace {

// What the scan of the options gathers: the options, and whether help or
// the version was asked for (either answers instead of a run).
struct Scan {
    // A reference into the caller's ParseResult: the rules write straight into the result, which
    // must outlive the scan.
    Options &options;
    // Only noted during the scan, which goes on; a bad option after --help is therefore still a
    // usage error.
    bool help = false;
    bool version = false;
};

// One option of the command line: its long name, whether it takes a value,
// its key (the short option's letter, or a LongOnly), and what it does with
// its value: the usage error when the value is refused, else empty.
struct OptionRule {
    const char *name;
    int has_arg;
    // getopt_long returns this key and scan_options takes the first rule that has it, so keys must
    // be unique. A key below OptOutDir also becomes a short option.
    int key;
    // A plain function pointer, which only a lambda without captures converts to; whatever a rule
    // needs to change must be reached through scan.
    std::string (*take)(const std::string &value, Scan &scan);
};

// Every option; -f, -o, -j, -h and -q have a short form too.
const OptionRule option_rules[] = {
    {"format", required_argument, 'f',
     [](const std::string &value, Scan &scan) -> std::string {
         scan.options.format = format_from_name(value);
         if (!scan.options.format)
             return "unknown format '" + value + "' (formats: png, bmp, wmf, svg, pdf, json)";
         return {};
     }},
    {"output", required_argument, 'o',
     [](const std::string &value, Scan &scan) -> std::string {
         if (value.empty())
             return "-o needs a file name";
         scan.options.output = value;
         return {};
     }},
    {"jobs", required_argument, 'j',
     [](const std::string &value, Scan &scan) -> std::string {
         // Parsed straight into the option, which is safe to do because parse_int leaves it alone
         // when it refuses the value.
         if (!parse_int(value, 1, 1024, scan.options.jobs))
             return "-j takes a number of jobs from 1 to 1024, not '" + value + "'";
         return {};
     }},
    {"help", no_argument, 'h',
     [](const std::string &, Scan &scan) -> std::string {
         scan.help = true;
         return {};
     }},
    {"out-dir", required_argument, OptOutDir,
     [](const std::string &value, Scan &scan) -> std::string {
         if (value.empty())
             return "--out-dir needs a directory";
         scan.options.out_dir = value;
         return {};
     }},
    {"version", no_argument, OptVersion,
     [](const std::string &, Scan &scan) -> std::string {
         scan.version = true;
         return {};
     }},
    {"size", required_argument, OptSize,
     [](const std::string &value, Scan &scan) -> std::string {
         std::pair<int, int> size;
         // The separator is a lower-case x only, so "640X480" is refused, and so is a zero width
         // or height.
         if (!parse_pair(value, 'x', 1, 32767, size))
             return "--size takes WIDTHxHEIGHT from 1 to 32767, not '" + value + "'";
         scan.options.size = size;
         return {};
     }},
    {"scroll", required_argument, OptScroll,
     [](const std::string &value, Scan &scan) -> std::string {
         std::pair<int, int> scroll;
         // Negative positions are valid. getopt takes the next word as a required value even when
         // it starts with a dash, so "--scroll -10,20" works.
         if (!parse_pair(value, ',', -32768, 32767, scroll))
             return "--scroll takes X,Y from -32768 to 32767, not '" + value + "'";
         scan.options.scroll = scroll;
         return {};
     }},
    {"arrows", no_argument, OptArrows,
     [](const std::string &, Scan &scan) -> std::string {
         scan.options.arrows = true;
         return {};
     }},
    {"page", required_argument, OptPage,
     [](const std::string &value, Scan &scan) -> std::string {
         if (!parse_page(value, scan.options.page))
             return "--page takes a4 or letter, either with ,landscape, not '" + value + "'";
         return {};
     }},
    {"quiet", no_argument, 'q',
     [](const std::string &, Scan &scan) -> std::string {
         scan.options.quiet = true;
         return {};
     }},
    {"max-size", required_argument, OptMaxSize,
     [](const std::string &value, Scan &scan) -> std::string {
         int max_size = 0;
         if (!parse_int(value, 1, kMaxPictureSize, max_size))
             return "--max-size takes a number of pixels from 1 to " + std::to_string(kMaxPictureSize) + ", not '" +
                    value + "'";
         scan.options.max_size = max_size;
         return {};
     }},
    {"code-page", required_argument, OptCodePage,
     [](const std::string &value, Scan &scan) -> std::string {
         // Compared as text, so "0850" and "+850" are refused and stoi below cannot fail.
         if (value != "850" && value != "1252")
             return "--code-page takes 850 or 1252, not '" + value + "'";
         scan.options.code_page = std::stoi(value);
         return {};
     }},
    {"in-place", no_argument, OptInPlace,
     [](const std::string &, Scan &scan) -> std::string {
         scan.options.in_place = true;
         return {};
     }},
    {"zoom", required_argument, OptZoom,
     [](const std::string &value, Scan &scan) -> std::string {
         if (!parse_int(value, 10, 400, scan.options.zoom))
             return "--zoom takes a percentage from 10 to 400, not '" + value + "'";
         return {};
     }},
};

// getopt_long's table of the rules, ending in its empty entry.
const struct option *long_options()
{
    // Built on the first call and not changed afterwards, so the pointer handed to getopt_long
    // stays valid from call to call.
    static const std::vector<struct option> table = [] {
        std::vector<struct option> options;
        // The null third field makes getopt_long return the key instead of storing it through a
        // pointer.
        for (const OptionRule &rule : option_rules)
            options.push_back({rule.name, rule.has_arg, nullptr, rule.key});
        // getopt_long has no length argument and finds the table's end by this zeroed entry;
        // without it the search would run past the vector.
        options.push_back({nullptr, 0, nullptr, 0});
        return options;
    }();
    return table.data();
}

// getopt's short options: those of the rules that have one, ':' first so
// that a missing value is told apart.
const char *short_options()
{
    // With the present rules this builds ":f:o:j:hq", where a colon after a letter says that the
    // option takes a value.
    static const std::string letters = [] {
        std::string text = ":";
        for (const OptionRule &rule : option_rules) {
            if (rule.key >= OptOutDir)
                continue;
            text += (char)rule.key;
            if (rule.has_arg == required_argument)
                text += ':';
        }
        return text;
    }();
    return letters.c_str();
}

// Reads the options (not the inputs, which follow at optind); the usage
// error of the first one refused, else empty.
std::string scan_options(int argc, char **argv, Scan &scan)
{
    // Keeps getopt from printing its own messages; errors are returned as text instead.
    opterr = 0;
    optind = 0; // a fresh scan, also when called more than once
    for (;;) {
        int c = getopt_long(argc, argv, short_options(), long_options(), nullptr);
        // By now glibc has moved the operands behind the options, so inputs written between
        // options are found from optind on too, unless POSIXLY_CORRECT is set.
        if (c == -1)
            return {};
        if (c == ':')
            return "option " + option_name(argv) + " needs a value";
        // getopt reports an unknown option as '?', which no rule has as its key, so the search
        // runs to the end and yields the error below.
        const OptionRule *rule = std::find_if(std::begin(option_rules), std::end(option_rules),
                                              [c](const OptionRule &r) { return r.key == c; });
        if (rule == std::end(option_rules))
            return "unknown option " + option_name(argv);
        // optarg is null for an option without a value, and a std::string must not be built from a
        // null pointer.
        if (std::string error = rule->take(optarg ? optarg : "", scan); !error.empty())
            return error;
    }
}

// The inputs after the options; standard input when none is given and it
// is no terminal. The usage error, else empty.
std::string take_inputs(int argc, char **argv, Options &options)
{
    for (int k = optind; k < argc; k++)
        options.inputs.emplace_back(argv[k]);
    if (options.inputs.empty()) {
        // Reading from a terminal would leave the user waiting without a hint, so that case is an
        // error; a pipe or a redirected file is read as if "-" had been given. On success inputs
        // holds at least one entry.
        if (isatty(STDIN_FILENO))
            return "no input file (give - to read standard input)";
        options.inputs.emplace_back("-");
    }
    return {};
}

// What the options may not be together; the usage error, else empty.
std::string clashing_options(const Options &options)
{
    // All "-" inputs would share one stream, and the first to read it would leave nothing for the
    // next.
    if (std::count(options.inputs.begin(), options.inputs.end(), "-") > 1)
        return "- (standard input) may be given once only";
    if (options.output && options.out_dir)
        return "-o and --out-dir exclude each other";
    if (options.output && options.inputs.size() > 1)
        return "-o takes one input; use --out-dir DIR for several";
    // Writing in place needs an existing path to open, so both a missing -o and "-o -" are
    // refused.
    if (options.in_place && (!options.output || *options.output == "-"))
        return "--in-place needs -o FILE";
    // "-o out.xyz" without -f stops here rather than falling through to json in chosen_format; "-"
    // names no file and is exempt.
    if (!options.format && options.output && *options.output != "-" && !format_from_path(*options.output))
        return "cannot tell the format from '" + *options.output + "': give -f";
    // The test looks at the value, not at whether the option was given, so "--zoom 100" passes
    // with wmf. A paper size counts only when the format is pdf.
    if (options.zoom != 100 &&
        (chosen_format(options) == OutputFormat::Wmf ||
         (chosen_format(options) == OutputFormat::Pdf && options.page.paper != PageSize::Fitted)))
        return "--zoom is for the window's pictures: wmf and the printed page are drawn at 100 %";
    return {};
}

} // namespace

ParseResult parse_options(int argc, char **argv)
{
    ParseResult result;
    Scan scan{result.options};
    if (std::string error = scan_options(argc, argv, scan); !error.empty())
        return usage_error(std::move(error));
    // Answered before the inputs are looked at, so --help works on a terminal with no input named.
    // It also wins over --version when both are given.
    if (scan.help) {
        result.outcome = ParseOutcome::Help;
        return result;
    }
    if (scan.version) {
        result.outcome = ParseOutcome::Version;
        return result;
    }
    // Must come before the clash check, which counts the inputs, including a "-" added here by
    // default.
    if (std::string error = take_inputs(argc, argv, result.options); !error.empty())
        return usage_error(std::move(error));
    if (std::string error = clashing_options(result.options); !error.empty())
        return usage_error(std::move(error));
    result.outcome = ParseOutcome::Run;
    return result;
}

std::string refused_output(const Options &options, bool stdout_is_terminal)
{
    // Any -o lifts the refusal, "-o -" included, as that is how the user insists on the terminal.
    // Past this line there is no output path, so the format is -f's or json, and a plain run
    // without options is let through.
    if (!stdout_is_terminal || options.out_dir || options.output)
        return {};
    OutputFormat format = chosen_format(options);
    if (format == OutputFormat::Json || format == OutputFormat::Svg)
        return {};
    return std::string(format_name(format)) +
           " data is not written to a terminal: give -o FILE, or -o - to write it there anyway";
}

} // namespace plotvue_export
