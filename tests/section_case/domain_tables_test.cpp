// The tables of methods and of standards are where every list of the program comes from: each
// entry is found by its key, and named in every help text and every refusal of a wrong key.

#include <gtest/gtest.h>

#include <string>

#include "case/case_error.h"
#include "case/section_case.h"
#include "case/section_search_case.h"
#include "design/partial_factors.h"
#include "section/methods.h"
#include "section_case/case_texts.h"

namespace morv {
namespace {

// A help text with its lines run together, so that a name wrapped across two lines is found.
std::string Unwrapped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const char shown = c == '\n' ? ' ' : c;
    if (shown == ' ' && !out.empty() && out.back() == ' ') continue;
    out += shown;
  }
  return out;
}

std::string Refusal(const std::string& text) {
  try {
    ReadSectionCaseText(text, "c.toml");
  } catch (const CaseError& error) {
    return error.what();
  }
  return "(accepted)";
}

TEST(MethodTable, EveryMethodIsNamedWhereverMethodsAreListed) {
  const std::string checkHelp = Unwrapped(SectionCaseKeys());
  const std::string searchHelp = Unwrapped(SearchKeysHelp());
  const std::string refusal =
      Refusal(kHead + kSoil + kLayer + kCircle + "[analysis]\nmethods = [\"a-occhio\"]\n");
  ASSERT_NE(refusal.find("methods: metodo sconosciuto"), std::string::npos) << refusal;
  for (const section::MethodEntry& entry : section::kMethods) {
    const std::string key = "\"" + std::string(entry.key) + "\"";
    EXPECT_EQ(section::MethodFromKey(entry.key), entry.method) << key;
    EXPECT_EQ(section::MethodKey(entry.method), entry.key);
    EXPECT_NE(checkHelp.find(key), std::string::npos) << key;
    EXPECT_NE(checkHelp.find(std::string(entry.title)), std::string::npos) << entry.title;
    EXPECT_NE(searchHelp.find(key), std::string::npos) << key;
    EXPECT_NE(refusal.find(key), std::string::npos) << key;
    EXPECT_FALSE(entry.hypotheses.empty()) << key;
  }
  EXPECT_FALSE(section::MethodFromKey("a-occhio"));
}

// A case that names no methods is analysed by the table's default ones, in its order.
TEST(MethodTable, ACaseWithoutMethodsTakesTheDefaultOnes) {
  const SectionCase found = ReadSectionCaseText(kHead + kSoil + kLayer + kCircle, "c.toml");
  std::vector<section::Method> expected;
  for (const section::MethodEntry& entry : section::kMethods)
    if (entry.byDefault) expected.push_back(entry.method);
  EXPECT_EQ(found.methods, expected);
  EXPECT_FALSE(expected.empty());
}

TEST(StandardTable, EveryStandardIsNamedWhereverStandardsAreListed) {
  const std::string help = Unwrapped(VerificationKeys());
  const std::string refusal =
      Refusal(kHead + kSoil + kLayer + kCircle + "[verification]\nstandard = \"BS8006\"\n");
  ASSERT_NE(refusal.find("non e' una norma conosciuta"), std::string::npos) << refusal;
  for (const design::StandardEntry& entry : design::kStandards) {
    const std::string key = "\"" + std::string(entry.key) + "\"";
    EXPECT_EQ(design::StandardFromKey(entry.key), entry.standard) << key;
    EXPECT_EQ(design::StandardKey(entry.standard), entry.key);
    EXPECT_NE(help.find(key), std::string::npos) << key;
    EXPECT_NE(refusal.find(key), std::string::npos) << key;
  }
}

// A standard whose combination depends on the work refuses a case that leaves the work out;
// the others take it without.
TEST(StandardTable, TheWorkIsAskedOfTheStandardsThatNeedIt) {
  for (const design::StandardEntry& entry : design::kStandards) {
    const std::string refusal =
        Refusal(kHead + kSoil + kLayer + kCircle + "[verification]\nstandard = \"" +
                std::string(entry.key) + "\"\n");
    EXPECT_EQ(refusal.find("manca la chiave work") != std::string::npos, entry.needsWork)
        << entry.key << ": " << refusal;
  }
}

}  // namespace
}  // namespace morv
