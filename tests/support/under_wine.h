// Whether the system under test is Wine rather than Windows. The few cases where Wine is
// known to differ from Windows' documented behaviour are skipped there, each with its
// reason; on Linux the answer is always no.
#pragma once

namespace test_support {

bool UnderWine();

} // namespace test_support
