// Paired timing for the benchmarks: a subject and its reference measured in turns on one
// thread (A B, B A, A B, ...), so that load from other work falls on both sides of a pair
// and cancels in their ratio; the result is the median of the per-pair ratios.
//
// Each pair is one repetition of a Google Benchmark case, and the repetitions of all the
// cases of a program are interleaved at random: a case's pairs spread over the whole run,
// so that no spell of heavy load elsewhere lands on one case alone.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Fewer pairs than this leave the quartiles to two or three samples each.
constexpr int kMinPairs = 15;

// Untimed pairs before a case's first timed one, at least this many and for at least this
// long: caches, files, compiled shaders and the GL driver's buffers settle in that time,
// and early pairs would otherwise pull the median one way.
constexpr int kWarmUpPairs = 3;
constexpr double kWarmUpSeconds = 1.0;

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

// One compared case. Its result line, printed once every case has run, reads e.g.
//   RESULT bench=tga case=rle24-noise2-magick measure=stb/ours ratio=2.71 iqr=0.04 ...
class PairedCase {
  public:
    // speedUp: the ratio is reference / subject (how many times faster the subject is);
    // otherwise subject / reference.
    PairedCase(std::string bench, std::string name, std::string measure, bool speedUp, Target goal);

    // Which of the two goes first in pair i: A B B A A B ...
    static bool SubjectFirst(size_t pair) { return pair % 4 == 0 || pair % 4 == 3; }

    // Each side of a pair as the best of this many runs, taken in turns within the pair
    // (A B A B ..., or B A B A ...): a run that another program's burst slowed down then
    // does not become the pair's sample.
    void SetBestOf(int runs) { bestOf_ = runs; }

    // One pair per benchmark iteration, after the warm-up on the first call. Each callable
    // does its work once and returns the seconds it took. The benchmark's own time column
    // shows the subject.
    template <class Subject, class Reference>
    void Run(benchmark::State& state, Subject&& subject, Reference&& reference) {
        if (!warm_) {
            const double until = WallSeconds() + kWarmUpSeconds;
            for (int i = 0; i < kWarmUpPairs || WallSeconds() < until; ++i) {
                subject();
                reference();
            }
            warm_ = true;
        }
        for (auto _ : state) {
            const bool subjectFirst = SubjectFirst(subject_.size());
            double s = 0, r = 0;
            for (int run = 0; run < bestOf_; ++run) {
                double a, b;
                if (subjectFirst) {
                    a = subject();
                    b = reference();
                } else {
                    b = reference();
                    a = subject();
                }
                s = run == 0 ? a : std::min(s, a);
                r = run == 0 ? b : std::min(r, b);
            }
            subject_.push_back(s);
            reference_.push_back(r);
            state.SetIterationTime(s);
        }
    }

    RatioStats Stats() const;
    const std::string& Name() const { return name_; }
    int BestOf() const { return bestOf_; }
    std::string Extra; // further key=value fields for the result line

  private:
    friend bool RunAndReport();
    std::string bench_, name_, measure_;
    bool speedUp_;
    Target goal_;
    int bestOf_ = 1;
    bool warm_ = false;
    std::vector<double> subject_, reference_;
};

// Makes a case that lives until the program ends.
PairedCase& AddCase(std::string bench, std::string name, std::string measure, bool speedUp,
                    Target goal);

// Registers a case as `pairs` repetitions of one pair each (--pairs=N replaces the number).
void Register(PairedCase& pairedCase, int pairs, std::function<void(benchmark::State&)> body);

// Google Benchmark's start: takes --pairs=N out of the arguments and turns on random
// interleaving of the repetitions unless the arguments say otherwise.
void Initialize(int& argc, char** argv);

// Runs every registered case, then prints one result line per case; false when some
// target was missed.
bool RunAndReport();

} // namespace bench
