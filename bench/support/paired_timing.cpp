/*
 * Keeps every paired case in one list for the program's life, turns each into Google Benchmark
 * repetitions of one pair, and after the run reduces each case's per-pair times to the median and
 * quartiles of their ratios. Initialize must parse the arguments before Register reads the --pairs
 * override. During RunSpecifiedBenchmarks each case's body fills its subject and reference samples
 * through PairedCase::Run, and RunAndReport then reads those samples and prints one RESULT line
 * per case that ran.
 */
#include "paired_timing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <utility>

namespace bench {

namespace {

// A deque, so the references AddCase returns stay valid as later cases are added; the
// function-local static is built on its first call.
std::deque<PairedCase>& Cases() {
    static std::deque<PairedCase> cases;
    return cases;
}

// Only cases registered after Initialize see the value it sets.
int g_pairsOverride = 0; // --pairs=N, or 0; read by Register

double Seconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Quantile of sorted values by linear interpolation between the two nearest ranks.
double Quantile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0;
    // With 4 sorted values and q = 0.5: at = 1.5, below = 1, above = 2, so the result is midway
    // between sorted[1] and sorted[2]; at q = 1, above is clamped to the last index.
    const double at = q * double(sorted.size() - 1);
    const auto below = static_cast<size_t>(at);
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - double(below));
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return Quantile(v, 0.5);
}

} // namespace

double ThreadCpuSeconds() {
    return Seconds(CLOCK_THREAD_CPUTIME_ID);
}

double WallSeconds() {
    return Seconds(CLOCK_MONOTONIC);
}

bool Target::Met(double ratio) const {
    switch (Kind) {
    case AtMost:
        return ratio <= Value;
    case AtLeast:
        return ratio >= Value;
    case ReportOnly:
        break;
    }
    return true;
}

std::string Target::Text() const {
    char text[32];
    switch (Kind) {
    case AtMost:
        std::snprintf(text, sizeof text, "<=%.2f", Value);
        return text;
    case AtLeast:
        std::snprintf(text, sizeof text, ">=%.2f", Value);
        return text;
    case ReportOnly:
        break;
    }
    return "none";
}

PairedCase::PairedCase(std::string bench, std::string name, std::string measure, bool speedUp,
                       Target goal)
    : bench_(std::move(bench)), name_(std::move(name)), measure_(std::move(measure)),
      speedUp_(speedUp), goal_(goal) {}

RatioStats PairedCase::Stats() const {
    std::vector<double> ratios;
    for (size_t i = 0; i < subject_.size(); ++i) {
        const double s = subject_[i], r = reference_[i];
        // A pair with a non-positive time on either side is dropped, so Pairs can be less than the
        // samples taken, while the side medians below still use every sample.
        if (s > 0 && r > 0) ratios.push_back(speedUp_ ? r / s : s / r);
    }
    std::sort(ratios.begin(), ratios.end());
    RatioStats stats;
    stats.Median = Quantile(ratios, 0.5);
    stats.Q1 = Quantile(ratios, 0.25);
    stats.Q3 = Quantile(ratios, 0.75);
    stats.SubjectMedian = Median(subject_);
    stats.ReferenceMedian = Median(reference_);
    stats.Pairs = ratios.size();
    return stats;
}

PairedCase& AddCase(std::string bench, std::string name, std::string measure, bool speedUp,
                    Target goal) {
    return Cases().emplace_back(std::move(bench), std::move(name), std::move(measure), speedUp,
                                goal);
}

void Register(PairedCase& pairedCase, int pairs, std::function<void(benchmark::State&)> body) {
    // Iterations(1) makes each repetition exactly one pair; UseManualTime reports the subject's
    // time given to SetIterationTime.
    benchmark::RegisterBenchmark(pairedCase.Name().c_str(),
                                 [body](benchmark::State& state) { body(state); })
        ->Iterations(1)
        ->Repetitions(g_pairsOverride ? g_pairsOverride : pairs)
        ->ReportAggregatesOnly(true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

void Initialize(int& argc, char** argv) {
    static std::vector<char*> args;
    // Static, so the pointers handed to benchmark::Initialize outlive this call; the flag is a
    // writable array because argv entries are char*.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    bool interleaveGiven = false;
    args.assign(argv, argv + argc);
    // Starts at 1 to leave the program name in place.
    for (auto it = args.begin() + 1; it != args.end();) {
        if (std::strncmp(*it, "--pairs=", 8) == 0) {
            g_pairsOverride = std::atoi(*it + 8);
            // atoi yields 0 for text that is not a number, so such a value is refused here too.
            if (g_pairsOverride < kMinPairs) {
                std::fprintf(stderr, "--pairs: at least %d pairs, or the quartiles mean little\n",
                             kMinPairs);
                std::exit(2);
            }
            it = args.erase(it);
            continue;
        }
        // A prefix match, so both =true and =false count as given and are left alone.
        if (std::strncmp(*it, "--benchmark_enable_random_interleaving", 38) == 0)
            interleaveGiven = true;
        ++it;
    }
    if (!interleaveGiven) args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    // The argv convention of a trailing null; count excludes it.
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) std::exit(2);
}

bool RunAndReport() {
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bool allMet = true;
    std::printf("\n");
    for (const PairedCase& c : Cases()) {
        if (c.subject_.empty()) continue; // filtered out
        const RatioStats s = c.Stats();
        const bool met = c.goal_.Met(s.Median);
        // ReportOnly cases never change allMet, whatever their ratio.
        if (c.goal_.Kind != Target::ReportOnly) allMet = allMet && met;
        if (std::getenv("LUMORA_BENCH_SAMPLES"))
            for (size_t i = 0; i < c.subject_.size(); ++i)
                std::printf("PAIR case=%s pair=%zu order=%s subject_ms=%.3f reference_ms=%.3f\n",
                            c.name_.c_str(), i, PairedCase::SubjectFirst(i) ? "AB" : "BA",
                            c.subject_[i] * 1e3, c.reference_[i] * 1e3);
        std::printf(
            "RESULT bench=%s case=%s measure=%s ratio=%.3f iqr=%.3f q1=%.3f q3=%.3f "
            "target=%s pass=%s pairs=%zu best_of=%d subject_ms=%.3f reference_ms=%.3f%s%s\n",
            c.bench_.c_str(), c.name_.c_str(), c.measure_.c_str(), s.Median, s.Q3 - s.Q1, s.Q1,
            s.Q3, c.goal_.Text().c_str(),
            c.goal_.Kind == Target::ReportOnly ? "n/a" : (met ? "yes" : "no"), s.Pairs, c.bestOf_,
            s.SubjectMedian * 1e3, s.ReferenceMedian * 1e3, c.Extra.empty() ? "" : " ",
            c.Extra.c_str());
    }
    std::fflush(stdout);
    return allMet;
}

} // namespace bench
