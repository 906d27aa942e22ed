#include "case/case_reader.h"

#include <cmath>

#include "case/case_text.h"

namespace morv {

std::string PlaceIn(const std::string& name, const toml::source_region& where) {
  const auto line = where.begin.line == 0 ? 1u : where.begin.line;
  const auto column = where.begin.column == 0 ? 1u : where.begin.column;
  return name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

std::string NotToml(const std::string& name, const toml::parse_error& error) {
  return PlaceIn(name, error.source()) + "il file non e' un TOML valido (" +
         std::string(error.description()) + ")";
}

toml::table ParseCase(const std::string& text, const std::string& name) {
  if (std::string refusal = DeepKeyRefusal(text, name); !refusal.empty()) throw CaseError(refusal);
  try {
    return toml::parse(text, name);
  } catch (const toml::parse_error& error) {
    throw CaseError(NotToml(name, error));
  }
}

void CaseReader::At(const toml::node& node, const std::string& reason) const {
  At(node.source(), reason);
}

void CaseReader::At(const toml::source_region& where, const std::string& reason) const {
  throw CaseError(PlaceIn(name_, where) + reason);
}

void CaseReader::Known(const toml::table& table, std::string_view label,
                       std::initializer_list<std::string_view> keys) const {
  for (const auto& [key, node] : table) {
    bool known = false;
    for (std::string_view k : keys) known = known || key.str() == k;
    if (known) continue;
    const std::string where = label.empty() ? "" : " in " + std::string(label);
    At(key.source(), "chiave sconosciuta" + where + ": " + std::string(key.str()));
  }
}

const toml::node& CaseReader::Need(const toml::table& table, std::string_view key,
                                   std::string_view hint) const {
  const toml::node* node = table.get(key);
  if (node == nullptr)
    At(table.source(),
       "manca la chiave " + std::string(key) + (hint.empty() ? "" : ": " + std::string(hint)));
  return *node;
}

const toml::table& CaseReader::Table(const toml::node& node, std::string_view key,
                                     std::string_view label) const {
  if (!node.is_table())
    At(node,
       std::string(key) + ": serve una tabella [" + std::string(label.empty() ? key : label) + "]");
  return *node.as_table();
}

std::vector<const toml::table*> CaseReader::Tables(const toml::table& in,
                                                   std::string_view key) const {
  std::vector<const toml::table*> tables;
  const toml::node* node = in.get(key);
  if (node == nullptr) return tables;
  const toml::array* list = node->as_array();
  if (list == nullptr || !list->is_array_of_tables())
    At(*node, std::string(key) + ": serve una serie di tabelle [[" + std::string(key) + "]]");
  for (const toml::node& item : *list) tables.push_back(item.as_table());
  return tables;
}

double CaseReader::Number(const toml::node& node, std::string_view key) const {
  if (const auto* whole = node.as_integer()) return static_cast<double>(whole->get());
  if (const auto* real = node.as_floating_point()) {
    if (!std::isfinite(real->get())) At(node, std::string(key) + ": serve un numero finito");
    return real->get();
  }
  At(node, std::string(key) + ": serve un numero");
}

long long CaseReader::Whole(const toml::node& node, std::string_view key, long long low,
                            long long high) const {
  const std::string refusal = std::string(key) + ": serve un numero intero da " +
                              std::to_string(low) + " a " + std::to_string(high);
  if (const auto* whole = node.as_integer()) {
    if (whole->get() < low || whole->get() > high) At(node, refusal);
    return whole->get();
  }
  if (const auto* real = node.as_floating_point()) {
    const double value = real->get();
    if (!(value >= static_cast<double>(low) && value <= static_cast<double>(high)) ||
        value != std::floor(value))
      At(node, refusal);
    return static_cast<long long>(value);
  }
  At(node, refusal);
}

std::string CaseReader::Text(const toml::node& node, std::string_view key) const {
  if (!node.is_string()) At(node, std::string(key) + ": serve un testo fra virgolette");
  const std::string& text = node.as_string()->get();
  if (const std::string refusal = CaseTextRefusal(text); !refusal.empty())
    At(node, std::string(key) + ": " + refusal);
  return text;
}

std::string CaseReader::TextOr(const toml::table& table, std::string_view key,
                               std::string fallback) const {
  const toml::node* node = table.get(key);
  return node == nullptr ? fallback : Text(*node, key);
}

bool CaseReader::Flag(const toml::node& node, std::string_view key) const {
  if (!node.is_boolean()) At(node, std::string(key) + ": vale true o false");
  return node.as_boolean()->get();
}

std::pair<double, double> CaseReader::Pair(const toml::node& node, std::string_view key) const {
  const toml::array* pair = node.as_array();
  if (pair == nullptr || pair->size() != 2)
    At(node, std::string(key) + ": serve una coppia di numeri, come [0, 30]");
  return {Number(*pair->get(0), key), Number(*pair->get(1), key)};
}

}  // namespace morv
