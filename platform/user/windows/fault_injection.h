// A switch for tests of the start-up failure paths, in the test build
// (PLOTVUE_TEST_SEAMS) only: the environment variable
// PLOTVUE_FAIL holds a comma-separated list of operations that are refused,
// for example PLOTVUE_FAIL=RegisterClass or PLOTVUE_FAIL=CreateWindow.
#pragma once

namespace user {

// True when the operation is named in PLOTVUE_FAIL (read at every call, so a
// test may change it).
bool FaultInjected(const char* operation);

} // namespace user
