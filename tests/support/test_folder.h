// A folder of the running test's own, named for it, made empty: for tests
// that write files and read them back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

// gtest's temporary folder / PREFIX + the test's name, emptied and made.
inline std::filesystem::path FreshTestFolder(const std::string& prefix)
{
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace testsupport
