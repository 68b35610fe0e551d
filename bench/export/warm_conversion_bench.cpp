// One conversion of the capacity example in a process that has warmed up
// once (gdi::WarmUp) and converted before, as a long-lived worker of the
// converter does: what each further input costs, without the process's
// start or the font's start and hinting. Reports only.
#include "conversion/conversion.h"

#include <plotvue_platform/warm_up.h>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

using plotvue_export::OutputFormat;
using plotvue_export::PageSize;

void Convert(benchmark::State& state, OutputFormat format, PageSize paper)
{
    static const bool warmed = (gdi::WarmUp({.pdf = true}), true);
    (void)warmed;
    plotvue_export::ConversionJob job;
    job.input = std::string(PLOTVUE_SOURCE_DIR) + "/examples/capacity.gfl";
    job.format = format;
    job.picture.arrows = true;
    job.picture.page.paper = paper;
    job.output_fd = open("/dev/null", O_WRONLY);
    for (auto _ : state)
        if (plotvue_export::convert(job) != 0)
            state.SkipWithError("the conversion failed");
    close(job.output_fd);
}

BENCHMARK_CAPTURE(Convert, png, OutputFormat::Png, PageSize::Fitted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, bmp, OutputFormat::Bmp, PageSize::Fitted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, wmf, OutputFormat::Wmf, PageSize::Fitted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, svg, OutputFormat::Svg, PageSize::Fitted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, pdf, OutputFormat::Pdf, PageSize::Fitted)->Unit(benchmark::kMillisecond);
// The printed page (--page a4).
BENCHMARK_CAPTURE(Convert, pdf_page, OutputFormat::Pdf, PageSize::A4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, json, OutputFormat::Json, PageSize::Fitted)->Unit(benchmark::kMillisecond);

} // namespace
