// The typewriter's Italian set with its accents, and what must be left as it is.

#include "text/accents.h"

#include <gtest/gtest.h>

#include <string>

namespace morv {
namespace {

TEST(Accents, SetsTheTypewritersAccentsAndLeavesPrimesAndElisions) {
  const struct {
    const char* typed;
    const char* set;
  } cases[] = {
      {"la verifica e' quella", "la verifica \u00e8 quella"},
      {"il punto piu' basso.", "il punto pi\u00f9 basso."},
      {"puo' stare oltre; finche' k varia", "pu\u00f2 stare oltre; finch\u00e9 k varia"},
      {"ne' forze normali negative", "n\u00e9 forze normali negative"},
      {"Unita': forze in kN/m", "Unit\u00e0: forze in kN/m"},
      {"E' cosi'", "\u00c8 cos\u00ec"},
      {"la profondita'", "la profondit\u00e0"},
      // Primes of symbols and elisions before a letter stay.
      {"tan phi' / 1.25, c' / 1.25, phi'_d, f' = 30",
       "tan phi' / 1.25, c' / 1.25, phi'_d, f' = 30"},
      {"dell'argilla, verso l'alto, d'attrito", "dell'argilla, verso l'alto, d'attrito"},
      {"gi\u00e0 accentata", "gi\u00e0 accentata"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WithAccents(c.typed), c.set) << c.typed;
}

}  // namespace
}  // namespace morv
