#pragma once

// The values a user can type for b1, b2 and R: whole centimetres. Each value is made from its
// decimal text ("2.37") by the dialogue's own number parser, never as a multiple of 0.01, so
// the circle a search reports gives, typed into the dialogue, exactly the k it reported.

#include <string>
#include <vector>

namespace morv {

// The shortest decimal text of a whole number of centimetres, in metres: "2.37", "2.3",
// "2", "-0.05".
std::string CentimetreText(int centimetres);
// That text as the dialogue reads it.
float CentimetreValue(int centimetres);

// The centimetres from `first` to `last`, each with its value as the dialogue reads it.
class LatticeAxis {
 public:
  LatticeAxis() = default;
  LatticeAxis(int first, int last);
  // The lattice values that lie in [low, high]; empty when none does.
  static LatticeAxis Covering(float low, float high);

  bool empty() const { return values_.empty(); }
  int first() const { return first_; }
  int last() const { return first_ + static_cast<int>(values_.size()) - 1; }
  bool Contains(int centimetres) const { return centimetres >= first() && centimetres <= last(); }
  float ValueAt(int centimetres) const { return values_[centimetres - first_]; }

 private:
  int first_ = 0;
  std::vector<float> values_;
};

}  // namespace morv
