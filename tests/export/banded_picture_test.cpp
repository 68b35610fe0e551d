// A picture drawn in bands of rows, each band at 1:1 with the window origin
// at its top, and written row by row or averaged into the reduced picture
// as it comes (what a picture too large to draw whole gets), has every byte
// of the picture drawn whole: bands of any height, down to one row, in both
// formats, at its own size and resized. Each conversion runs in a child, as the converter's workers do.
#include "conversion/conversion.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    return testsupport::ReadFile(path.string());
}

// Converts in a child process (waited for at most five minutes: bands of
// one row, under the sanitizers, are slow); false when the child failed.
bool ConvertInChild(const plotvue_export::ConversionJob& job)
{
    return testsupport::RunInChild([&] { return plotvue_export::convert(job); }, 300) == 0;
}

TEST(BandedPicture, BandsGiveThePixelsOfTheWholePicture)
{
    using plotvue_export::OutputFormat;
    fs::path dir = fs::path(::testing::TempDir()) / ("banded-" + std::to_string(getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* example;
        OutputFormat format;
        int size;
    } cases[] = {
        {"capacity.gfl", OutputFormat::Png, 256},   {"capacity.gfl", OutputFormat::Bmp, 1024},
        {"flowchart.gfl", OutputFormat::Png, 100},  {"orgchart.gfl", OutputFormat::Png, 2000},
        {"mindmap.gfl", OutputFormat::Bmp, 333},    {"languages.gfl", OutputFormat::Png, 128},
        {"capacity.gfl", OutputFormat::Png, 0},     {"network.gfl", OutputFormat::Png, 0},
        {"statemachine.gfl", OutputFormat::Bmp, 0},
    };
    for (const Case& c : cases) {
        plotvue_export::ConversionJob job;
        job.input = std::string(PLOTVUE_SOURCE_DIR) + "/examples/" + c.example;
        job.format = c.format;
        job.picture.arrows = true;
        if (c.size > 0)
            job.picture.max_size = c.size;
        job.output_path = (dir / "whole").string();
        ASSERT_TRUE(ConvertInChild(job)) << c.example;
        const std::string whole = ReadFile(job.output_path);
        ASSERT_FALSE(whole.empty());
        for (int rows : {1, 13, 64, 4096}) {
            SCOPED_TRACE(std::string(c.example) + " at " + std::to_string(c.size) + " in bands of " +
                         std::to_string(rows));
            job.picture.band_rows = rows;
            job.output_path = (dir / "banded").string();
            ASSERT_TRUE(ConvertInChild(job));
            EXPECT_TRUE(ReadFile(job.output_path) == whole);
        }
    }
    fs::remove_all(dir);
}

} // namespace
