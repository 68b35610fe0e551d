// A conversion after gdi::WarmUp writes the same bytes as one in a fresh
// process: the warmed font face, glyph images and font file change only when
// the work is done. Each conversion runs in a child, as the converter's workers do;
// the warmed one forks from the process that warmed up.
#include "conversion/conversion.h"
#include "support/process.h"

#include <plotvue_platform/warm_up.h>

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

// Converts in a child process; false when the child failed.
bool ConvertInChild(const plotvue_export::ConversionJob& job)
{
    return testsupport::RunInChild([&] { return plotvue_export::convert(job); }) == 0;
}

TEST(WarmUp, ConversionsWriteTheSameBytes)
{
    using plotvue_export::OutputFormat;
    fs::path dir = fs::path(::testing::TempDir()) / ("warm-up-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const OutputFormat formats[] = {OutputFormat::Png, OutputFormat::Bmp, OutputFormat::Svg, OutputFormat::Pdf};
    std::vector<plotvue_export::ConversionJob> jobs;
    for (const auto& entry : fs::directory_iterator(fs::path(PLOTVUE_SOURCE_DIR) / "examples"))
        for (OutputFormat format : formats) {
            plotvue_export::ConversionJob job;
            job.input = entry.path().string();
            job.format = format;
            job.picture.arrows = true;
            jobs.push_back(job);
            if (format == OutputFormat::Pdf) {
                job.picture.page.paper = plotvue_export::PageSize::A4; // the printed page
                jobs.push_back(job);
            }
        }
    ASSERT_FALSE(jobs.empty());

    for (size_t i = 0; i < jobs.size(); ++i) {
        jobs[i].output_path = (dir / ("cold-" + std::to_string(i))).string();
        ASSERT_TRUE(ConvertInChild(jobs[i])) << jobs[i].input;
    }
    gdi::WarmUp({.pdf = true});
    for (size_t i = 0; i < jobs.size(); ++i) {
        std::string cold = jobs[i].output_path;
        jobs[i].output_path = (dir / ("warm-" + std::to_string(i))).string();
        ASSERT_TRUE(ConvertInChild(jobs[i])) << jobs[i].input;
        std::string expected = ReadFile(cold);
        EXPECT_FALSE(expected.empty());
        EXPECT_TRUE(ReadFile(jobs[i].output_path) == expected) << jobs[i].input << " format " << int(jobs[i].format);
    }
    fs::remove_all(dir);
}

} // namespace
