// One vocabulary of results: the same surface, method and slice come out of `morv check` and
// `morv search` with the same keys, in JSON and in CSV.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "support/files.h"
#include "support/program_run.h"
#include "support/temp_directory.h"

namespace morv {
namespace {

using Json = nlohmann::json;

const std::string kSection =
    "units = \"kN\"\nground = [[0, 15], [15, 15], [35, 5], [42.5, 5]]\n"
    "water = [[0, 12], [42.5, 4]]\n"
    "[[soil]]\nname = \"a\"\ngamma = 20\nc = 10\nphi = 25\n[[layer]]\nsoil = \"a\"\n";
const std::string kAnalysis = "[analysis]\nmethods = [\"bishop\", \"spencer\"]\nslices = 20\n";
const std::string kCircle = "[[surface]]\ncentre = [30, 22.5]\nradius = 20\n";
const std::string kSearch =
    "[search]\nsurfaces = [\"circle\"]\nmethod = \"spencer\"\ngrid = [6, 6, 6]\n";

std::set<std::string> KeysOf(const Json& object) {
  std::set<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.insert(key);
  return keys;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

class VocabularyTest : public test::TempDirectoryTest {};

TEST_F(VocabularyTest, CheckAndSearchWriteASurfaceAMethodAndASliceAlike) {
  test::WriteBytes(directory_ / "check.toml", kSection + kAnalysis + kCircle);
  test::WriteBytes(directory_ / "search.toml", kSection + kAnalysis + kSearch);
  const test::ProgramOutcome check =
      test::RunProgram(directory_, "check check.toml --json --out c");
  const test::ProgramOutcome search =
      test::RunProgram(directory_, "search search.toml --json --out s");
  ASSERT_EQ(check.code == 0 || check.code == 69, true) << check.errors;
  ASSERT_EQ(search.code == 0 || search.code == 69, true) << search.errors;
  const Json checked = Json::parse(check.output);
  const Json searched = Json::parse(search.output);

  const Json& checkedSurface = checked["surfaces"][0];
  const Json& searchedSurface = searched["critical"]["circle"];
  EXPECT_EQ(KeysOf(checkedSurface["surface"]), KeysOf(searchedSurface["surface"]));
  EXPECT_EQ(checkedSurface["surface"]["type"], "circle");
  EXPECT_EQ(KeysOf(searched["lowest"]["circle"][0]["surface"]), KeysOf(searchedSurface["surface"]));

  // The same method, with the same keys, down to its slices.
  const auto spencer = [](const Json& methods) {
    for (const Json& method : methods)
      if (method["method"] == "spencer") return method;
    return Json();
  };
  const Json checkedMethod = spencer(checkedSurface["methods"]);
  const Json searchedMethod = spencer(searchedSurface["methods"]);
  ASSERT_FALSE(checkedMethod.is_null());
  ASSERT_FALSE(searchedMethod.is_null());
  EXPECT_EQ(KeysOf(checkedMethod), KeysOf(searchedMethod));
  for (const char* key :
       {"k", "verdict", "slice_count", "slice_count_requested", "theta", "slices"})
    EXPECT_TRUE(checkedMethod.contains(key)) << key;
  EXPECT_EQ(KeysOf(checkedMethod["slices"][0]), KeysOf(searchedMethod["slices"][0]));
  EXPECT_EQ(KeysOf(checkedMethod["slices"][0]),
            (std::set<std::string>{"slice", "x", "width", "alpha", "W", "u", "soil", "N_prime", "S",
                                   "E", "X"}));
  // The verdict is the k against the case's required factor, in the same words.
  const double k = checkedMethod["k"];
  EXPECT_EQ(checkedMethod["verdict"], k >= 1.3 ? "verificata" : "non verificata");

  const std::string checkCsv = test::ReadBytes(directory_ / "c" / "slices-1.csv");
  const std::string searchCsv = test::ReadBytes(directory_ / "s" / "critical-slices.csv");
  EXPECT_EQ(FirstLine(checkCsv), FirstLine(searchCsv));
  EXPECT_EQ(FirstLine(checkCsv),
            "type,method,slice_count,k,slice,x,width,alpha,W,u,soil,N_prime,S,E,X");
}

}  // namespace
}  // namespace morv
