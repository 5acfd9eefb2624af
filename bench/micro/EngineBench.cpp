// SPDX-License-Identifier: GPL-3.0-or-later
// Micro-benchmarks of the scanner's hot paths: scanning text, and the hash
// set that dedupes finds (Abseil's flat set against the standard one).
#include "scan/FileScan.h"

#include <absl/container/flat_hash_set.h>
#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Seed 1 makes the same text on every run. About one piece in six is an address drawn from 50,000
// names on 90 hosts, and CRLF breaks are mixed in. The result can overrun bytes by its last piece.
std::string makeText(std::size_t bytes) {
    std::mt19937 rng(1);
    const char* words[] = {"lorem", "ipsum", "dolor", "sales", "info", "admin", "<a", "href"};
    std::string text;
    while (text.size() < bytes) {
        if (rng() % 6 == 0)
            text += "name" + std::to_string(rng() % 50000) + "@host" + std::to_string(rng() % 90) +
                    ".zz, ";
        else
            text += std::string(words[rng() % 8]) + ' ';
        if (rng() % 12 == 0)
            text += "\r\n";
    }
    return text;
}

// Draws user numbers from n / 2 values and hosts from 100, so repeats occur. This needs n of at
// least 2, because the modulus is n / 2.
std::vector<std::string> makeAddresses(std::size_t n) {
    std::mt19937 rng(2);
    std::vector<std::string> v;
    for (std::size_t i = 0; i < n; ++i)
        v.push_back("user" + std::to_string(rng() % (n / 2)) + "@example" +
                    std::to_string(rng() % 100) + ".zz");
    return v;
}

// Running text the way the 1 GiB corpus has it: an address every few hundred
// bytes, drawn evenly from a pool of 200,000, so that nearly every look-up
// lands somewhere new in a set of tens of megabytes.
std::string makeRunningText(std::size_t bytes) {
    std::mt19937 rng(3);
    const char* words[] = {"lorem", "ipsum", "dolor", "sales", "office", "media", "team", "news"};
    std::vector<std::string> pool;
    for (int i = 0; i < 200000; ++i)
        pool.push_back(std::string(words[rng() % 8]) + "." + words[rng() % 8] +
                       std::to_string(rng() % 1000) + "@" + words[rng() % 8] +
                       std::to_string(rng() % 100) + ".org");
    std::string text;
    while (text.size() < bytes) {
        for (int w = static_cast<int>(rng() % 40); w > 0; --w)
            text += std::string(words[rng() % 8]) + (rng() % 10 == 0 ? "\r\n" : " ");
        text += pool[rng() % pool.size()] + ' ';
    }
    return text;
}

void scanRunningText(benchmark::State& state) {
    // 256 << 20 is 256 MiB of text. It is built before the timing loop, so only the scanText calls
    // are measured.
    const std::string text = makeRunningText(std::size_t{256} << 20);
    const kel::ResultFilters filters;
    for (auto _ : state)
        benchmark::DoNotOptimize(kel::scanText(text, filters));
    // Reporting bytes as iterations times the text size lets the library print throughput per
    // second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(scanRunningText)->Unit(benchmark::kMillisecond);

void scanText(benchmark::State& state) {
    const std::string text = makeText(16 << 20);
    const kel::ResultFilters filters;
    for (auto _ : state)
        benchmark::DoNotOptimize(kel::scanText(text, filters));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(scanText)->Unit(benchmark::kMillisecond);

// A fresh set on each iteration makes every run include growing from empty. The repeat count goes
// to DoNotOptimize so the inserts cannot be optimised away.
template <typename Set> void dedupe(benchmark::State& state) {
    const auto addresses = makeAddresses(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Set set;
        std::size_t repeats = 0;
        for (const std::string& a : addresses)
            repeats += set.insert(a).second ? 0 : 1;
        benchmark::DoNotOptimize(repeats);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * addresses.size()));
}
// A transparent hash over string_view, used with std::equal_to<>, gives the flat set the standard
// library's hash instead of Abseil's default. Set beside the plain Abseil set, it separates the
// hash function's cost from the table's.
struct StdStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using StdHashedFlatSet = absl::flat_hash_set<std::string, StdStringHash, std::equal_to<>>;
// Each of the three sets is measured on 1 << 20, that is 1,048,576, addresses.
BENCHMARK(dedupe<StdHashedFlatSet>)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(dedupe<absl::flat_hash_set<std::string>>)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(dedupe<std::unordered_set<std::string>>)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace
