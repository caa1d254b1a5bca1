// Whether the system under test is Wine rather than Windows. The few cases where Wine is
// known to differ from Windows' documented behaviour, or from our layer where the
// documentation does not say, are skipped there, each with its reason; on Linux the answer
// is always no.
#pragma once

namespace test_support {

bool UnderWine();

// True (and the reason goes to the test's log) when the case is to be skipped under Wine.
bool SkippedUnderWine(const char* reason);

} // namespace test_support

// Runs the statement that follows except under Wine, where the reason is logged instead.
#define UNLESS_WINE(reason)                                                                        \
    if (test_support::SkippedUnderWine(reason)) {                                                  \
    } else
