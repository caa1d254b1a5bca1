#include "paired_timing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace bench {

namespace {

std::vector<CaseResult>& Recorded() {
    static std::vector<CaseResult> results;
    return results;
}

double Seconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Quantile of sorted values by linear interpolation between the two nearest ranks.
double Quantile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0;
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

void PairRecorder::Add(double subjectSeconds, double referenceSeconds) {
    subject_.push_back(subjectSeconds);
    reference_.push_back(referenceSeconds);
}

RatioStats PairRecorder::Summarise(bool speedUp) const {
    std::vector<double> ratios;
    for (size_t i = 0; i < subject_.size(); ++i) {
        const double s = subject_[i], r = reference_[i];
        if (s > 0 && r > 0) ratios.push_back(speedUp ? r / s : s / r);
    }
    if (std::getenv("LUMORA_BENCH_SAMPLES"))
        for (size_t i = 0; i < subject_.size(); ++i)
            std::fprintf(stderr, "pair %2zu %s subject %.3f ms reference %.3f ms\n", i,
                         SubjectFirst(i) ? "AB" : "BA", subject_[i] * 1e3, reference_[i] * 1e3);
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

void Record(CaseResult result) {
    Recorded().push_back(std::move(result));
}

bool PrintResults() {
    bool allMet = true;
    std::printf("\n");
    for (const CaseResult& r : Recorded()) {
        const bool met = r.Goal.Met(r.Stats.Median);
        if (r.Goal.Kind != Target::ReportOnly) allMet = allMet && met;
        std::printf("RESULT bench=%s case=%s measure=%s ratio=%.3f iqr=%.3f q1=%.3f q3=%.3f "
                    "target=%s pass=%s pairs=%zu subject_ms=%.3f reference_ms=%.3f%s%s\n",
                    r.Bench.c_str(), r.Case.c_str(), r.Measure.c_str(), r.Stats.Median,
                    r.Stats.Q3 - r.Stats.Q1, r.Stats.Q1, r.Stats.Q3, r.Goal.Text().c_str(),
                    r.Goal.Kind == Target::ReportOnly ? "n/a" : (met ? "yes" : "no"), r.Stats.Pairs,
                    r.Stats.SubjectMedian * 1e3, r.Stats.ReferenceMedian * 1e3,
                    r.Extra.empty() ? "" : " ", r.Extra.c_str());
    }
    std::fflush(stdout);
    return allMet;
}

int TakePairsArgument(int& argc, char** argv) {
    int pairs = 0;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--pairs=", 8) == 0) {
            pairs = std::atoi(argv[i] + 8);
            if (pairs < kMinPairs) {
                std::fprintf(stderr, "--pairs: at least %d pairs, or the quartiles mean little\n",
                             kMinPairs);
                std::exit(2);
            }
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    return pairs;
}

} // namespace bench
