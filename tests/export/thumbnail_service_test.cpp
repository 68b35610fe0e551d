// Our thumbnailer entry under a real thumbnail service: the tumblerd that
// scripts/services.d/tumbler.sh starts on a private session bus, with our
// entry and MIME type as its only data. A file manager asks it over D-Bus
// (org.freedesktop.thumbnails.Thumbnailer1.Queue); tumblerd runs the
// entry's command into a file it made itself, reads that back and stores
// the thumbnail in its cache.
#include "export_process.h"

#include "support/process.h"
#include "support/required_tool.h"
#include "support/temp_folders.h"

#include <gtest/gtest.h>

#include <png.h>

#include <csignal>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using export_test::ReadFile;
using export_test::source;
using export_test::tool;

std::string Env(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

std::string Quoted(const std::string &text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

bool ReadPng(const fs::path &file, Pixels &pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    pixels.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    pixels.width = static_cast<int>(image.width);
    pixels.height = static_cast<int>(image.height);
    return png_image_finish_read(&image, nullptr, pixels.rgb.data(), 0, nullptr) != 0;
}

class ThumbnailServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bus_ = Env("PLOTVUE_TUMBLER_BUS");
        service_ = Env("PLOTVUE_TUMBLER_DIR");
        if (bus_.empty() || service_.empty() || !fs::is_directory(service_)) {
            if (Env("CI") == "true")
                FAIL() << "no thumbnail service: scripts/services.d/tumbler.sh did not start one";
            GTEST_SKIP() << "no thumbnail service (start scripts/services.sh's services)";
        }
        REQUIRE_TOOL("dbus-send");
        REQUIRE_TOOL("dbus-monitor");
        REQUIRE_TOOL("md5sum");
        PointServiceAtTool();
        dir_ = testsupport::TempDir("thumbnail-service");
        ASSERT_FALSE(dir_.empty());
        fs::permissions(dir_, fs::perms(0755)); // the service reads the diagrams in it
    }
    void TearDown() override
    {
        std::error_code ec;
        if (!dir_.empty())
            fs::remove_all(dir_, ec);
    }

    // The service's plotvue-export runs the converter under test, with the
    // sanitizers' settings of this test's environment.
    void PointServiceAtTool()
    {
        std::string script = "#!/bin/sh\n";
        for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (!Env(name).empty())
                script += std::string("export ") + name + "=" + Quoted(Env(name)) + "\n";
        script += "exec " + Quoted(tool) + " \"$@\"\n";
        fs::path link = fs::path(service_) / "bin" / "plotvue-export";
        fs::path made = link;
        made += ".new";
        export_test::WriteFile(made, script);
        fs::permissions(made, fs::perms(0755));
        fs::rename(made, link);
    }

    // Asks the service for a thumbnail of file in flavor ("normal",
    // "large"), and waits (at most 30 s) for it in the service's cache.
    // Empty when none came; what the bus saw goes into `log`.
    fs::path Thumbnail(const fs::path &file, const std::string &flavor, std::string &log)
    {
        const std::string uri = "file://" + file.string();
        const fs::path cache = fs::path(service_) / "cache" / "thumbnails";
        std::string md5 = testsupport::ShellOutput("printf %s " + Quoted(uri) + " | md5sum").substr(0, 32);
        fs::path expected = cache / flavor / (md5 + ".png");

        fs::path signals = dir_ / "signals";
        pid_t monitor =
            testsupport::Spawn({"/bin/sh", "-c",
                                "exec dbus-monitor --address " + Quoted(bus_) +
                                    " \"type='signal',interface='org.freedesktop.thumbnails.Thumbnailer1'\""},
                               {}, signals.string(), "/dev/null");
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // listening before the request
        std::string reply =
            testsupport::ShellOutput("dbus-send --bus=" + Quoted(bus_) +
                                     " --print-reply --dest=org.freedesktop.thumbnails.Thumbnailer1"
                                     " /org/freedesktop/thumbnails/Thumbnailer1"
                                     " org.freedesktop.thumbnails.Thumbnailer1.Queue array:string:" +
                                     Quoted(uri) + " array:string:application/x-grafel-diagram string:" + flavor +
                                     " string:default uint32:0 2>&1");
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(expected) && std::chrono::steady_clock::now() < until &&
               ReadFile(signals).find("member=Finished") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the rest of the signals
        if (monitor > 0) {
            kill(monitor, SIGTERM);
            testsupport::WaitStatus(monitor, 10);
        }
        log = "reply: " + reply + "\nsignals:\n" + ReadFile(signals) + "\nservice log:\n" +
              ReadFile(fs::path(service_) / "log");
        return fs::exists(expected) ? expected : fs::path();
    }

    std::string bus_, service_;
    fs::path dir_;
};

// tumblerd makes the output file itself and reads the thumbnail back
// through its own descriptor: the thumbnail it stores is the converter's,
// pixel for pixel, at each size it asks for, and no request fails.
TEST_F(ThumbnailServiceTest, TumblerStoresTheConvertersThumbnail)
{
    struct Case {
        const char *flavor;
        int size;
    } cases[] = {{"normal", 128}, {"large", 256}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flavor);
        fs::path diagram = dir_ / (std::string("flowchart-") + c.flavor + ".gfl");
        fs::copy_file(source + "/examples/flowchart.gfl", diagram);

        std::string log;
        fs::path stored = Thumbnail(diagram, c.flavor, log);
        ASSERT_FALSE(stored.empty()) << "no thumbnail in the service's cache\n" << log;
        EXPECT_EQ(log.find("member=Error"), std::string::npos) << log;
        EXPECT_NE(ReadFile(stored).find("file://" + diagram.string()), std::string::npos)
            << "the stored thumbnail names another file";

        fs::path own = dir_ / "own.png";
        ASSERT_EQ(testsupport::Run(
                      {tool, "-f", "png", "--max-size", std::to_string(c.size), "-o", own.string(), diagram.string()}),
                  0);
        Pixels theirs, ours;
        ASSERT_TRUE(ReadPng(stored, theirs));
        ASSERT_TRUE(ReadPng(own, ours));
        EXPECT_EQ(std::max(theirs.width, theirs.height), c.size);
        EXPECT_EQ(theirs.width, ours.width);
        EXPECT_EQ(theirs.height, ours.height);
        EXPECT_TRUE(theirs.rgb == ours.rgb) << "the stored thumbnail is not the converter's picture";
    }
}

} // namespace
