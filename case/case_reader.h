#pragma once

// The one set of helpers every table of a case is read with, whatever the kind of case and
// whichever command reads it: a number, a whole number in a range, a text, a flag, a pair, a
// table, a series of tables, a key that must be there and the keys a table may hold. Each
// fault has one wording, and each refusal points at the file, the line and the column of the
// key or value refused, in the "NAME:LINE:COLUMN: " form that editors jump to. A reader of a
// table derives from CaseReader and adds what only its table knows.

#include <toml++/toml.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "case/case_error.h"

namespace morv {

// "NAME:LINE:COLUMN: ". The top table has no line of its own: a place missing from the parse
// is taken as the file's start, 1:1.
std::string PlaceIn(const std::string& name, const toml::source_region& where);

// The refusal of a file that is no TOML at all, with toml++'s own words in brackets.
std::string NotToml(const std::string& name, const toml::parse_error& error);

// The document of a case's text. Throws CaseError for a text that is no TOML, or one with a
// dotted key too deep for the parser.
toml::table ParseCase(const std::string& text, const std::string& name);

class CaseReader {
 public:
  explicit CaseReader(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }

  [[noreturn]] void At(const toml::node& node, const std::string& reason) const;
  [[noreturn]] void At(const toml::source_region& where, const std::string& reason) const;

  // Refuses a key of `table` that is not among `keys`: "chiave sconosciuta: K" in the top
  // table (`label` empty), "chiave sconosciuta in [[soil]]: K" in another (`label` as the
  // file writes the table's header).
  void Known(const toml::table& table, std::string_view label,
             std::initializer_list<std::string_view> keys) const;
  // "manca la chiave K", or "manca la chiave K: HINT" where a few words say what K is.
  const toml::node& Need(const toml::table& table, std::string_view key,
                         std::string_view hint = {}) const;
  // "K: serve una tabella [K]"; `label` names the table where it is not K alone.
  const toml::table& Table(const toml::node& node, std::string_view key,
                           std::string_view label = {}) const;
  // The tables of [[K]], none when the key is missing; "K: serve una serie di tabelle [[K]]".
  std::vector<const toml::table*> Tables(const toml::table& in, std::string_view key) const;

  // "K: serve un numero", "K: serve un numero finito".
  double Number(const toml::node& node, std::string_view key) const;
  // A whole number from low to high: "K: serve un numero intero da LOW a HIGH". A float with
  // no fraction, such as 50.0, is taken as the whole number it is.
  long long Whole(const toml::node& node, std::string_view key, long long low,
                  long long high) const;
  // "K: serve un testo fra virgolette", and a text no output can print (a control character,
  // more than 255 characters) refused with its reason.
  std::string Text(const toml::node& node, std::string_view key) const;
  std::string TextOr(const toml::table& table, std::string_view key, std::string fallback) const;
  // "K: vale true o false".
  bool Flag(const toml::node& node, std::string_view key) const;
  // "K: serve una coppia di numeri, come [0, 30]".
  std::pair<double, double> Pair(const toml::node& node, std::string_view key) const;

 private:
  std::string name_;
};

}  // namespace morv
