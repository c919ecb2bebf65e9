// The CSV recorder: formatting and writing rows of all 32 columns. Goal: at least
// 1 000 000 rows a second on one core, and resident memory flat across a recording of
// 10 million rows. The stock way (printf per value, and every row kept in memory until the
// stop) is measured beside it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "excel/csv_format.h"
#include "excel/csv_writer.h"

using namespace zyr;
using namespace zyr::excel;

namespace {

constexpr double kGoalRowsPerSecond = 1'000'000;

std::array<bool, kColumnCount> allColumns() {
    std::array<bool, kColumnCount> a{};
    a.fill(true);
    return a;
}

// A snapshot that changes with every row the way flight data does: floats with full
// digits, signed sensor counts.
void step(Telemetry& t, int64_t i) {
    const double x = static_cast<double>(i) * 0.001;
    for (std::size_t k = 0; k < t.USER_DATA.size(); ++k)
        t.USER_DATA[k] = static_cast<float>(std::sin(x + static_cast<double>(k)) * 100.0);
    t.ACC_X = static_cast<int32_t>(i % 8192 - 4096);
    t.ACC_Y = static_cast<int32_t>((i * 3) % 8192 - 4096);
    t.ACC_Z = 4096;
    t.GYRO_X = static_cast<int32_t>(i % 2000 - 1000);
    t.GYRO_Y = -t.GYRO_X;
    t.GYRO_Z = 17;
    t.MAG_X = 300, t.MAG_Y = -120, t.MAG_Z = -400;
    t.ANGLE_X = static_cast<float>(static_cast<int>(std::sin(x) * 4500.0)) / 100.0f;
    t.ANGLE_Y = static_cast<float>(static_cast<int>(std::cos(x) * 3000.0)) / 100.0f;
    t.ANGLE_Z = static_cast<float>(i % 36000) / 100.0f;
}

// Snapshots prepared up front, so the loops measure the CSV work only.
const std::vector<Telemetry>& snapshots() {
    static const std::vector<Telemetry> s = [] {
        std::vector<Telemetry> v(4096);
        for (std::size_t i = 0; i < v.size(); ++i) step(v[i], static_cast<int64_t>(i));
        return v;
    }();
    return s;
}

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void goal(benchmark::State& state, int64_t rows) {
    state.SetItemsProcessed(rows);
    state.counters["goal_rows_per_s"] = kGoalRowsPerSecond;
}

// Formatting alone: one data line of 32 columns into a buffer that is reused.
void BM_FormatRow32(benchmark::State& state) {
    const RowFormatter format(allColumns(), false);
    const auto& snaps = snapshots();
    std::string buffer;
    buffer.reserve(1 << 16);
    int64_t rows = 0;
    for (auto _ : state) {
        format.appendRow(buffer, snaps[static_cast<std::size_t>(rows) & 4095], rows);
        buffer += kLineEnd;
        if (buffer.size() > 60000) buffer.clear();
        ++rows;
    }
    benchmark::DoNotOptimize(buffer.data());
    goal(state, rows);
}
BENCHMARK(BM_FormatRow32);

// The stock way: printf("%.15G") for every float, decimal text for every integer.
void BM_FormatRow32Printf(benchmark::State& state) {
    const auto& snaps = snapshots();
    std::string buffer;
    buffer.reserve(1 << 16);
    int64_t rows = 0;
    char cell[40];
    for (auto _ : state) {
        const Telemetry& t = snaps[static_cast<std::size_t>(rows) & 4095];
        for (float v : t.USER_DATA) {
            buffer.append(cell,
                          static_cast<std::size_t>(std::snprintf(cell, sizeof cell, "%.15G,", static_cast<double>(v))));
        }
        for (int32_t v : {t.ACC_X, t.ACC_Y, t.ACC_Z, t.GYRO_X, t.GYRO_Y, t.GYRO_Z, t.MAG_X, t.MAG_Y, t.MAG_Z})
            buffer.append(cell, static_cast<std::size_t>(std::snprintf(cell, sizeof cell, "%d,", v)));
        for (float v : {t.ANGLE_X, t.ANGLE_Y, t.ANGLE_Z})
            buffer.append(cell,
                          static_cast<std::size_t>(std::snprintf(cell, sizeof cell, "%.15G,", static_cast<double>(v))));
        buffer += kLineEnd;
        if (buffer.size() > 60000) buffer.clear();
        ++rows;
    }
    benchmark::DoNotOptimize(buffer.data());
    goal(state, rows);
}
BENCHMARK(BM_FormatRow32Printf);

// Formatting and writing to a file on disk, through the recorder's block writer.
void BM_WriteRows32ToDisk(benchmark::State& state) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("zyr_csv_bench_" + std::to_string(::getpid()) + ".csv");
    const auto& snaps = snapshots();
    CsvWriter writer;
    if (!writer.start(file.string(), RowFormatter(allColumns(), true), 0)) {
        state.SkipWithError(("cannot create the file: " + writer.errorText()).c_str());
        return;
    }
    int64_t rows = 0;
    for (auto _ : state) {
        if (!writer.addRow(snaps[static_cast<std::size_t>(rows) & 4095], rows / 1000)) {
            state.SkipWithError(writer.errorText().c_str());
            break;
        }
        ++rows;
    }
    writer.finish();
    state.SetBytesProcessed(static_cast<int64_t>(writer.bytes()));
    state.counters["bytes_per_row"] = rows ? static_cast<double>(writer.bytes()) / static_cast<double>(rows) : 0.0;
    std::filesystem::remove(file);
    goal(state, rows);
}
BENCHMARK(BM_WriteRows32ToDisk);

// A recording of 10 million rows: resident memory before, after one million and at the
// end. The rows go to /dev/null so the run measures the recorder's memory, not the disk.
void BM_TenMillionRowsResidentMemory(benchmark::State& state) {
    const auto& snaps = snapshots();
    for (auto _ : state) {
        CsvWriter writer;
        if (!writer.start("/dev/null", RowFormatter(allColumns(), true), 0)) {
            state.SkipWithError(writer.errorText().c_str());
            return;
        }
        const long before = residentKiB();
        long atMillion = 0;
        for (int64_t i = 0; i < 10'000'000; ++i) {
            writer.addRow(snaps[static_cast<std::size_t>(i) & 4095], i / 1000);
            if (i == 1'000'000) atMillion = residentKiB();
        }
        const long atEnd = residentKiB();
        writer.finish();
        state.counters["rss_start_KiB"] = static_cast<double>(before);
        state.counters["rss_1M_rows_KiB"] = static_cast<double>(atMillion);
        state.counters["rss_10M_rows_KiB"] = static_cast<double>(atEnd);
        state.counters["rss_growth_1M_to_10M_KiB"] = static_cast<double>(atEnd - atMillion);
        state.counters["recorded_MiB"] = static_cast<double>(writer.bytes()) / (1024.0 * 1024.0);
        goal(state, 10'000'000);
    }
}
BENCHMARK(BM_TenMillionRowsResidentMemory)->Iterations(1)->Unit(benchmark::kSecond);

// The stock way: every line kept in a list until the stop. 200 000 rows (33 minutes at
// 100 rows a second) show how it grows per row.
void BM_KeepRowsInMemoryUntilStop(benchmark::State& state) {
    const RowFormatter format(allColumns(), true);
    const auto& snaps = snapshots();
    for (auto _ : state) {
        const long before = residentKiB();
        std::vector<std::string> lines;
        for (int64_t i = 0; i < 200'000; ++i) {
            std::string line;
            format.appendRow(line, snaps[static_cast<std::size_t>(i) & 4095], i / 1000);
            lines.push_back(std::move(line));
        }
        const long after = residentKiB();
        benchmark::DoNotOptimize(lines.data());
        state.counters["rss_growth_200k_rows_KiB"] = static_cast<double>(after - before);
        state.counters["bytes_per_row_held"] = static_cast<double>(after - before) * 1024.0 / 200'000.0;
    }
}
BENCHMARK(BM_KeepRowsInMemoryUntilStop)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
