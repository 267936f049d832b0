// Every processor constructed by this test binary reads and writes its data
// folder; this gives the whole run an empty temporary one, whatever the calling
// environment says, so no test touches the user's files or another test
// process's (ctest runs each test in a process of its own, several at a time).

#include <gtest/gtest.h>

#include <memory>

#include "TemporaryDataFolder.h"

namespace
{

class TemporaryDataFolderEnvironment : public ::testing::Environment
{
public:
    void SetUp() override    { folder = std::make_unique<korvane::test::TemporaryDataFolder>(); }
    void TearDown() override { folder.reset(); }

private:
    std::unique_ptr<korvane::test::TemporaryDataFolder> folder;
};

[[maybe_unused]] auto* const environment
    = ::testing::AddGlobalTestEnvironment (new TemporaryDataFolderEnvironment);

} // namespace
