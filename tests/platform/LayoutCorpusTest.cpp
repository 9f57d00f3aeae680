// Every text of the layout fuzzer's corpus, read and applied in the regular builds: the seeds,
// and the inputs that once broke the reader or the binder. A file named good-* must bind, one
// named bad-* must be refused; either way a refusal names the resource and a line, and nothing
// else may escape.

#include "LayoutTrial.h"

#include "CaseName.h"
#include "Resources.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct CorpusCase {
    std::string name;
    fs::path file;
};

// Listed while the tests are registered, before any test runs: a folder that cannot be read is
// said so, and leaves the suite with no cases (which gtest reports as a failure), rather than
// ending the process with an exception nothing catches.
std::vector<CorpusCase> CorpusFiles()
{
    std::vector<CorpusCase> cases;
    std::error_code error;
    fs::directory_iterator files(QUORVEL_LAYOUT_CORPUS, error);
    if (error) {
        std::fprintf(stderr, "cannot read the layout corpus %s: %s\n", QUORVEL_LAYOUT_CORPUS, error.message().c_str());
        return cases;
    }
    for (const fs::directory_entry& entry : files) {
        std::string name = entry.path().stem().string();
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        cases.push_back({name, entry.path()});
    }
    std::sort(cases.begin(), cases.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return cases;
}

class LayoutCorpus : public testing::TestWithParam<CorpusCase> {};

TEST_P(LayoutCorpus, BindsOrIsRefusedNamingTheResourceAndLine)
{
    const std::string text = ReadFile(GetParam().file.string());
    const std::string stem = GetParam().file.stem().string();

    LayoutTrial trial;
    ASSERT_NO_THROW(trial = TryLayout(text));

    if (trial.applied) {
        EXPECT_NE(stem.rfind("bad-", 0), 0u) << "a damaged layout was accepted";
    } else {
        EXPECT_NE(stem.rfind("good-", 0), 0u) << trial.refusal;
        EXPECT_TRUE(NamesResourceAndLine(trial.refusal, text)) << trial.refusal;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, LayoutCorpus, testing::ValuesIn(CorpusFiles()), CaseName());

// The fuzzer starts from the layout the program ships, not from an old copy of it.
TEST(LayoutCorpusSeed, IsTheLayoutTheProgramIsBuiltWith)
{
    EXPECT_EQ(ReadFile(QUORVEL_LAYOUT_CORPUS "/good-TFORM1.layout"), std::string(ResourceData("TFORM1")));
}

}  // namespace
