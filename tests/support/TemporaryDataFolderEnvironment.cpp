// Every processor reads its data folder when constructed and writes it when
// destroyed. Each test of this binary therefore runs with an empty temporary data
// folder of its own, whatever the calling environment says: no test touches the
// user's files, sees what an earlier test left behind, or meets another test
// process (ctest runs several at a time).

#include <gtest/gtest.h>

#include <memory>

#include "TemporaryDataFolder.h"

namespace
{

class TemporaryDataFolderPerTest : public ::testing::EmptyTestEventListener
{
public:
    // The test's fixture is built after OnTestStart and destroyed before OnTestEnd.
    void OnTestStart (const ::testing::TestInfo&) override { folder = std::make_unique<korvane::test::TemporaryDataFolder>(); }
    void OnTestEnd (const ::testing::TestInfo&) override   { folder.reset(); }

private:
    std::unique_ptr<korvane::test::TemporaryDataFolder> folder;
};

const bool installed = []
{
    ::testing::UnitTest::GetInstance()->listeners().Append (new TemporaryDataFolderPerTest);
    return true;
}();

} // namespace
