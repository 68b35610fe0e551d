// One conversion of the capacity example in a process that has warmed up
// once (gdi::WarmUp) and converted before, as a long-lived worker of the
// converter does: what each further input costs, without the process's
// start or the font's start and hinting. Reports only.
#include "conversion.h"

#include <plotvue_platform/warm_up.h>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

using plotvue_export::OutputFormat;

void Convert(benchmark::State& state, OutputFormat format)
{
    static const bool warmed = (gdi::WarmUp({.pdf = true}), true);
    (void)warmed;
    plotvue_export::ConversionJob job;
    job.input = std::string(PLOTVUE_SOURCE_DIR) + "/examples/capacity.gfl";
    job.format = format;
    job.picture.arrows = true;
    job.output_fd = open("/dev/null", O_WRONLY);
    for (auto _ : state)
        if (plotvue_export::convert(job) != 0)
            state.SkipWithError("the conversion failed");
    close(job.output_fd);
}

BENCHMARK_CAPTURE(Convert, png, OutputFormat::Png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, bmp, OutputFormat::Bmp)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, wmf, OutputFormat::Wmf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, svg, OutputFormat::Svg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, pdf, OutputFormat::Pdf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, json, OutputFormat::Json)->Unit(benchmark::kMillisecond);

} // namespace
