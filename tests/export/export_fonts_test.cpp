// The font plotvue-export draws with, found through the real fontconfig in
// a configuration of the test's own (FONTCONFIG_FILE) holding copies of
// Debian's DejaVu files: the same font anywhere gives the same bytes, a
// missing family is drawn in fontconfig's substitute with one warning, no
// font at all fails the conversion, and the match remembered between runs
// is taken only while fontconfig's files and folders are as they were.
#include "export_process.h"

#include <sys/stat.h>

#include <cstdlib>

using namespace export_test;

namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
const std::string kExample = source + "/examples/capacity.gfl";
const std::string kWarning = "plotvue-export: warning: font \"DejaVu Sans Bold\" not found; text is drawn in "
                             "\"DejaVu Serif Bold\" instead\n";

class ExportFonts : public ExportProcessTest {
protected:
    void SetUp() override
    {
        ExportProcessTest::SetUp();
        cache_ = dir_ / "cache";
    }

    // A configuration of these folders (prefix "xdg" for XDG_DATA_HOME's),
    // in a folder of its own: the folder of a configuration file is
    // watched, and the tool writes into dir_.
    fs::path Configure(const std::vector<std::string> &dirs, const std::string &name = "fonts.conf")
    {
        std::string conf = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
        for (const std::string &d : dirs)
            conf +=
                d.rfind("xdg:", 0) == 0 ? "<dir prefix=\"xdg\">" + d.substr(4) + "</dir>\n" : "<dir>" + d + "</dir>\n";
        conf += "<cachedir>" + (dir_ / "fc-cache").string() + "</cachedir>\n</fontconfig>\n";
        fs::create_directories(dir_ / "conf");
        WriteFile(dir_ / "conf" / name, conf);
        return dir_ / "conf" / name;
    }
    // The folder, made, with copies of these DejaVu files.
    fs::path Fonts(const fs::path &folder, const std::vector<std::string> &files)
    {
        fs::create_directories(folder);
        for (const std::string &f : files)
            fs::copy_file(kDejaVu + f, folder / f, fs::copy_options::overwrite_existing);
        return folder;
    }
    // The tool under that configuration (none: the system's), with its own
    // cache folder.
    Result RunWith(const fs::path &conf, const std::vector<std::string> &args, const std::string &extra = "")
    {
        std::string file = conf.string(), cache = cache_.string(), data = (dir_ / "data").string();
        return Run(args, [&] {
            if (file.empty())
                unsetenv("FONTCONFIG_FILE");
            else
                setenv("FONTCONFIG_FILE", file.c_str(), 1);
            setenv("XDG_CACHE_HOME", cache.c_str(), 1);
            setenv("XDG_DATA_HOME", data.c_str(), 1);
            if (!extra.empty())
                putenv(const_cast<char *>(extra.c_str()));
        });
    }
    // The bytes of the example in that format under the system's own
    // fontconfig configuration.
    std::string Reference(const std::string &format)
    {
        fs::path saved = cache_;
        cache_ = dir_ / "reference-cache";
        Result r = RunWith("", {"-o", "reference." + format, kExample});
        cache_ = saved;
        EXPECT_EQ(r.status, 0) << r.err;
        std::string bytes = ReadFile(dir_ / ("reference." + format));
        fs::remove(dir_ / ("reference." + format));
        return bytes;
    }

    fs::path cache_;
};

// The bytes, but for a PDF's creation date, which is the clock's.
std::string Undated(std::string bytes)
{
    const std::string key = "/CreationDate (D:";
    if (size_t at = bytes.find(key); at != std::string::npos)
        bytes.replace(at + key.size(), 14, 14, '0');
    return bytes;
}

void SetTime(const fs::path &path, time_t seconds)
{
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

} // namespace

// Another distribution's folder, or the user's own fonts folder
// (XDG_DATA_HOME/fonts, ~/.local/share/fonts): the same bytes in every
// format that draws text, and nothing said.
TEST_F(ExportFonts, TheSameFontAnywhereDrawsTheSameBytes)
{
    const std::vector<std::string> formats = {"png", "bmp", "svg", "pdf", "wmf", "json"};
    std::map<std::string, std::string> reference;
    for (const std::string &f : formats)
        reference[f] = Undated(Reference(f));
    struct Layout {
        const char *what;
        fs::path folder;
        std::string dir; // as the configuration names it
    } layouts[] = {
        {"another distribution's folder", dir_ / "usr/share/fonts/TTF", (dir_ / "usr/share/fonts").string()},
        {"the user's fonts folder", dir_ / "data/fonts", "xdg:fonts"},
    };
    for (const Layout &layout : layouts) {
        SCOPED_TRACE(layout.what);
        Fonts(layout.folder, {"DejaVuSans-Bold.ttf", "DejaVuSerif-Bold.ttf"});
        fs::path conf = Configure({layout.dir});
        for (const std::string &f : formats) {
            SCOPED_TRACE(f);
            Result r = RunWith(conf, {"-o", "out." + f, kExample});
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
            EXPECT_TRUE(Undated(ReadFile(dir_ / ("out." + f))) == reference[f]) << "differs from the system's font";
        }
        fs::remove_all(layout.folder);
    }
}

// Only DejaVu Serif installed: drawn in it, said once a run on standard
// error (not at all with -q), and the SVG names the family drawn.
TEST_F(ExportFonts, AMissingFamilyIsDrawnInTheSubstituteWithOneWarning)
{
    const std::string reference = Reference("png");
    fs::path conf = Configure({Fonts(dir_ / "serif", {"DejaVuSerif-Bold.ttf", "DejaVuSerif.ttf"}).string()});

    Result png = RunWith(conf, {"-o", "out.png", kExample});
    EXPECT_EQ(png.status, 0) << png.err;
    EXPECT_EQ(png.err, kWarning);
    std::string drawn = ReadFile(dir_ / "out.png");
    EXPECT_FALSE(drawn.empty());
    EXPECT_FALSE(drawn == reference) << "the substitute's glyphs are not DejaVu Sans's";

    Result svg = RunWith(conf, {"-o", "out.svg", kExample});
    EXPECT_EQ(svg.err, kWarning);
    EXPECT_NE(ReadFile(dir_ / "out.svg").find("font-family=\"'DejaVu Serif', "), std::string::npos);

    Result quiet = RunWith(conf, {"-q", "-o", "quiet.png", kExample});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");

    // A batch of workers: one warning for the run, whatever the format.
    for (const char *format : {"png", "json"}) {
        SCOPED_TRACE(format);
        Result batch = RunWith(conf, {"-j", "3", "-f", format, "--out-dir", "batch", source + "/examples"});
        EXPECT_EQ(batch.status, 0) << batch.err;
        EXPECT_EQ(batch.err, kWarning);
    }
}

// No usable font: every format fails with exit status 1 and a message
// naming the font, and leaves no output behind. A diagram without nodes
// has no text: it converts, without even loading fontconfig.
TEST_F(ExportFonts, WithoutAnyFontNoPictureIsWritten)
{
    fs::create_directories(dir_ / "empty");
    // A file that only looks like a font.
    WriteFile(dir_ / "empty/not-a-font.ttf", "not a font");
    fs::path conf = Configure({(dir_ / "empty").string()});
    const std::string message = "no usable font for its text: \"DejaVu Sans Bold\"";
    for (const char *format : {"png", "bmp", "svg", "pdf", "wmf", "json"}) {
        SCOPED_TRACE(format);
        std::string out = std::string("out.") + format;
        Result file = RunWith(conf, {"-o", out, kExample});
        EXPECT_EQ(file.status, 1);
        EXPECT_NE(file.err.find(message), std::string::npos) << file.err;
        EXPECT_FALSE(fs::exists(dir_ / out));
        Result piped = RunWith(conf, {"-f", format, kExample});
        EXPECT_EQ(piped.status, 1);
        EXPECT_EQ(piped.out, "");
    }
    Result batch = RunWith(conf, {"-j", "2", "-f", "png", "--out-dir", "batch", source + "/examples"});
    EXPECT_EQ(batch.status, 1);
    EXPECT_TRUE(fs::is_empty(dir_ / "batch"));
    WriteFile(dir_ / "none.gfl", "0\n0\n");
    Result blank = RunWith(conf, {"-o", "none.png", "none.gfl"}, "LD_DEBUG=files");
    EXPECT_EQ(blank.status, 0) << blank.err;
    EXPECT_EQ(blank.err.find("libfontconfig.so"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir_ / "none.png"));
}

// The match is remembered: a run with the same configuration does not load
// fontconfig, until a font folder or the configuration changes.
TEST_F(ExportFonts, TheRememberedMatchHoldsUntilTheFontsChange)
{
    const std::string reference = Reference("png");
    fs::path folder = Fonts(dir_ / "fonts", {"DejaVuSerif-Bold.ttf"});
    fs::path conf = Configure({folder.string()});
    const std::string loads = "LD_DEBUG=files";
    auto loadedFontconfig = [](const Result &r) { return r.err.find("libfontconfig.so") != std::string::npos; };

    Result first = RunWith(conf, {"-o", "out.png", kExample}, loads);
    EXPECT_TRUE(loadedFontconfig(first));
    EXPECT_NE(first.err.find(kWarning), std::string::npos) << first.err;
    EXPECT_TRUE(fs::exists(cache_ / "plotvue/font-match"));
    Result again = RunWith(conf, {"-o", "out.png", kExample}, loads);
    EXPECT_FALSE(loadedFontconfig(again)) << "the remembered match was not taken";
    EXPECT_NE(again.err.find(kWarning), std::string::npos);

    // A font added unseen (the folder's time put back): still the match
    // remembered, as fontconfig's own cache would have it.
    struct stat before;
    ASSERT_EQ(stat(folder.c_str(), &before), 0);
    fs::copy_file(kDejaVu + "DejaVuSans-Bold.ttf", folder / "DejaVuSans-Bold.ttf");
    struct timespec times[2] = {before.st_mtim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
    EXPECT_EQ(RunWith(conf, {"-o", "out.png", kExample}).err, kWarning);

    // Touched: matched again, now with DejaVu Sans Bold.
    SetTime(folder, before.st_mtim.tv_sec + 10);
    Result touched = RunWith(conf, {"-o", "out.png", kExample});
    EXPECT_EQ(touched.err, "");
    EXPECT_TRUE(ReadFile(dir_ / "out.png") == reference);

    // Another configuration file in its place: matched again.
    fs::path serifOnly = Fonts(dir_ / "serif", {"DejaVuSerif-Bold.ttf"});
    Configure({serifOnly.string()});
    EXPECT_EQ(RunWith(conf, {"-o", "out.png", kExample}).err, kWarning);
    // Another FONTCONFIG_FILE: matched again.
    fs::path other = Configure({folder.string()}, "other.conf");
    EXPECT_EQ(RunWith(other, {"-o", "out.png", kExample}).err, "");
}

// Whatever the remembered file holds, the picture is the font's, and the
// file is written anew.
TEST_F(ExportFonts, AnyContentOfTheRememberedFileIsSafe)
{
    const std::string reference = Reference("png");
    fs::path folder = Fonts(dir_ / "fonts", {"DejaVuSans-Bold.ttf"});
    fs::path conf = Configure({folder.string()});
    ASSERT_EQ(RunWith(conf, {"-o", "out.png", kExample}).status, 0);
    const fs::path remembered = cache_ / "plotvue/font-match";
    const std::string good = ReadFile(remembered);
    ASSERT_NE(good.find("\nend\n"), std::string::npos);

    // A file that is no font, with its true time and size, in the place
    // of the font file.
    WriteFile(dir_ / "not-a-font.ttf", "not a font");
    struct stat st;
    ASSERT_EQ(stat((dir_ / "not-a-font.ttf").c_str(), &st), 0);
    std::string wrongFile = good;
    std::string fontPath = (folder / "DejaVuSans-Bold.ttf").string();
    std::string stamp = std::to_string(st.st_mtim.tv_sec) + " " + std::to_string(st.st_mtim.tv_nsec) + " " +
                        std::to_string(st.st_size) + " " + (dir_ / "not-a-font.ttf").string();
    wrongFile.insert(wrongFile.find("\nfont ") + 1, "watch " + stamp + "\n");
    size_t at = wrongFile.find("\t" + fontPath);
    ASSERT_NE(at, std::string::npos);
    wrongFile.replace(at + 1, fontPath.size(), (dir_ / "not-a-font.ttf").string());

    const std::string noise("\x00\xff\n\tfont \x01", 10);
    std::string bigger = good.substr(0, good.size() - 4) + std::string(2 << 20, 'x');
    struct Case {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"noise", noise},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"without its end", good.substr(0, good.size() - 4)},
        {"another format's", "plotvue-font-match 9" + good.substr(good.find('\n'))},
        {"a font line with a bad index",
         good.substr(0, good.find("\t0\t0\t")) + "\t-7\t0\t" + good.substr(good.find("\t0\t0\t") + 5)},
        {"a file that is no font", wrongFile},
        {"too large", bigger},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(remembered, c.bytes);
        Result r = RunWith(conf, {"-o", "out.png", kExample});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(ReadFile(dir_ / "out.png") == reference);
        EXPECT_EQ(ReadFile(remembered), good) << "written anew";
    }
    // A folder in the file's place, or no folder to write it in: still
    // drawn.
    fs::remove(remembered);
    fs::create_directories(remembered);
    EXPECT_EQ(RunWith(conf, {"-o", "out.png", kExample}).status, 0);
    EXPECT_TRUE(ReadFile(dir_ / "out.png") == reference);
}
