// Paired timing for the benchmarks: a subject and its reference measured in turns on one
// thread (A B, B A, A B, ...), so that load from other work falls on both sides of a pair
// and cancels in their ratio; the result is the median of the per-pair ratios.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// Fewer pairs than this leave the quartiles to two or three samples each.
constexpr int kMinPairs = 15;

// CPU time of the calling thread: what the work itself costs, whatever else runs.
double ThreadCpuSeconds();
// Monotonic wall-clock time, for work that spans several processes.
double WallSeconds();

struct RatioStats {
    double Median = 0, Q1 = 0, Q3 = 0;
    double SubjectMedian = 0, ReferenceMedian = 0; // seconds
    size_t Pairs = 0;
};

// How a case's ratio is judged: at most or at least a value, or only reported.
struct Target {
    enum Kind { AtMost, AtLeast, ReportOnly } Kind;
    double Value;
    bool Met(double ratio) const;
    std::string Text() const;
};

// One result line that a script can read:
//   RESULT bench=tga case=rle24-noise2-magick measure=stb/ours ratio=2.71 iqr=0.04 ...
struct CaseResult {
    std::string Bench, Case, Measure;
    RatioStats Stats;
    Target Goal;
    std::string Extra; // further key=value fields
};

// Timings of one case, pair by pair.
class PairRecorder {
  public:
    // Which of the two goes first in pair i: A B B A A B ...
    static bool SubjectFirst(size_t pair) { return pair % 4 == 0 || pair % 4 == 3; }
    void Add(double subjectSeconds, double referenceSeconds);
    // ratio = subject / reference, or reference / subject when speedUp is set (how many times
    // faster the subject is).
    RatioStats Summarise(bool speedUp) const;

  private:
    std::vector<double> subject_, reference_;
};

// Untimed pairs first, at least this many and for at least this long: caches, files,
// compiled shaders and the GL driver's buffers settle in that time, and early pairs would
// otherwise pull the median one way.
constexpr int kWarmUpPairs = 3;
constexpr double kWarmUpSeconds = 1.0;

// Runs one pair per benchmark iteration, in alternating order, after the warm-up. Each
// callable does its work once and returns the seconds it took. The benchmark's own time
// column shows the subject.
template <class Subject, class Reference>
PairRecorder RunPairs(benchmark::State& state, Subject&& subject, Reference&& reference) {
    const double warmUntil = WallSeconds() + kWarmUpSeconds;
    for (int i = 0; i < kWarmUpPairs || WallSeconds() < warmUntil; ++i) {
        subject();
        reference();
    }
    PairRecorder pairs;
    size_t i = 0;
    for (auto _ : state) {
        double s, r;
        if (PairRecorder::SubjectFirst(i++)) {
            s = subject();
            r = reference();
        } else {
            r = reference();
            s = subject();
        }
        pairs.Add(s, r);
        state.SetIterationTime(s);
    }
    return pairs;
}

// Collected results of this run, printed together after the benchmark table.
void Record(CaseResult result);
// Prints every recorded line; false when some target was missed.
bool PrintResults();

// Takes --pairs=N (at least kMinPairs) out of the arguments, before Google Benchmark reads
// them: the pairs for every case instead of each case's own number. 0 when not given.
int TakePairsArgument(int& argc, char** argv);

} // namespace bench
