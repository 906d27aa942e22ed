// Checks the number formats against the exact decimal expansion they were first written
// with: for every one of the 2^32 float bit patterns, the plain format and every picture
// the program writes numbers through must give the same bytes. Both sides lay their digits
// out through text/number_layout.h, so what is checked is the program's digit generator
// against a slow one that is plainly right. Run by hand after a change to
// the formats (it takes a while on all cores), not by the test suite:
//
//   number_format_check [--threads N] [--every K]
//
// With --every K only every K-th bit pattern is tried, for a quick look.

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "text/number_format.h"
#include "text/number_layout.h"

// The digits as they were first made, by a big decimal number multiplied out by 2 and by 5.
namespace earlier {

namespace {

using morv::number_layout::FixedDigits;
using morv::number_layout::IncrementDigits;
using morv::number_layout::Significant;

// The exact value of a float's magnitude as a whole number of decimal digits and a scale:
// |value| = digits x 10^-scale. Every float is a 24-bit integer times a power of two, and a
// negative power of two 2^-k is 5^k x 10^-k, so a little multiplication of a decimal number
// by 2 or by 5 gives all the digits without any rounding.
struct ExactDecimal {
  std::string digits;  // no leading zeros; "0" for zero
  int scale = 0;
};

// A natural number in base 10^9, least significant limb first.
class BigNatural {
 public:
  explicit BigNatural(std::uint32_t value) : limbs_{value % kBase, value / kBase} { Trim(); }

  void MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  std::string Digits() const {
    std::string text = std::to_string(limbs_.back());
    for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
      const std::string part = std::to_string(*limb);
      text += std::string(9 - part.size(), '0') + part;
    }
    return text;
  }

 private:
  static constexpr std::uint32_t kBase = 1'000'000'000;
  void Trim() {
    while (limbs_.size() > 1 && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

ExactDecimal ExactMagnitudeOnce(float value) {
  int binaryExponent = 0;
  const float fraction = std::frexp(std::fabs(value), &binaryExponent);
  // fraction x 2^24 is the float's whole significand, so |value| = significand x 2^(e - 24).
  const auto significand = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
  int power = binaryExponent - 24;
  BigNatural number(significand);
  ExactDecimal exact;
  for (; power > 0; --power) number.MultiplyBy(2);
  for (; power < 0; ++power) {
    number.MultiplyBy(5);
    ++exact.scale;
  }
  exact.digits = number.Digits();
  return exact;
}

// Every format of one value needs the same expansion; the check asks for it once per value.
const ExactDecimal& ExactMagnitude(float value) {
  thread_local std::uint32_t cachedBits = 0;
  thread_local ExactDecimal cached = ExactMagnitudeOnce(0.0f);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  if (bits != cachedBits) {
    cached = ExactMagnitudeOnce(value);
    cachedBits = bits;
  }
  return cached;
}

Significant RoundToSignificant(float value, int count) {
  const ExactDecimal exact = ExactMagnitude(value);
  if (exact.digits == "0") return {"0", 0};
  Significant result;
  // The power of ten of the last digit kept.
  result.power = static_cast<int>(exact.digits.size()) - exact.scale - count;
  result.digits = exact.digits.substr(0, count);
  if (static_cast<int>(exact.digits.size()) > count) {
    // Half up on the exact expansion: the first digit dropped decides.
    if (exact.digits[count] >= '5') IncrementDigits(result.digits);
  } else {
    result.power += count - static_cast<int>(exact.digits.size());
  }
  if (static_cast<int>(result.digits.size()) > count) {  // a carry made one digit more
    result.digits.pop_back();
    ++result.power;
  }
  while (result.digits.size() > 1 && result.digits.back() == '0') {
    result.digits.pop_back();
    ++result.power;
  }
  return result;
}

FixedDigits RoundToDecimalsOnce(float value, int decimals) {
  const ExactDecimal exact = ExactMagnitude(value);
  std::string all = exact.digits;
  // Enough leading zeros that the integer part has at least one digit.
  if (static_cast<int>(all.size()) <= exact.scale)
    all.insert(0, exact.scale - static_cast<int>(all.size()) + 1, '0');
  const int integerLength = static_cast<int>(all.size()) - exact.scale;
  all.append(decimals + 1, '0');  // room for the digits kept and the one that decides
  std::string kept = all.substr(0, integerLength + decimals);
  if (all[integerLength + decimals] >= '5') IncrementDigits(kept);
  FixedDigits result;
  result.fraction = kept.substr(kept.size() - decimals);
  result.integer = kept.substr(0, kept.size() - decimals);
  // Leading zeros go, so a value below one has no integer digits at all.
  result.integer.erase(0, result.integer.find_first_not_of('0'));
  return result;
}

// Fields of the same number of decimals round a value alike; the check rounds it once for each.
FixedDigits RoundToDecimals(float value, int decimals) {
  struct Rounded {
    std::uint32_t bits = 0;
    bool known = false;
    FixedDigits digits;
  };
  constexpr int kRemembered = 8;
  thread_local Rounded remembered[kRemembered];
  if (decimals >= kRemembered) return RoundToDecimalsOnce(value, decimals);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  Rounded& rounded = remembered[decimals];
  if (!rounded.known || rounded.bits != bits)
    rounded = {bits, true, RoundToDecimalsOnce(value, decimals)};
  return rounded.digits;
}

// The expansion's digits, for the layout both formats share with the program.
struct ExpansionDigits {
  static Significant RoundToSignificant(float value, int count) {
    return earlier::RoundToSignificant(value, count);
  }
  static FixedDigits RoundToDecimals(float value, int decimals) {
    return earlier::RoundToDecimals(value, decimals);
  }
};

}  // namespace

std::string FormatPlain(float value) {
  return morv::number_layout::FormatPlain<ExpansionDigits>(value);
}

std::string FormatPicture(std::string_view picture, std::initializer_list<float> values) {
  return morv::number_layout::FormatPicture<ExpansionDigits>(picture, values);
}

}  // namespace earlier

namespace {

// Every picture the program writes numbers through.
constexpr std::string_view kProgramPictures[] = {
    " dX##.##  X###.##  Y###.##  z###.##  u###.##",
    "  h####.##",
    " ###     ###.## ###.##  ###.## ####.##  ######  ###.##  ###.## ####### #######",
    "  ###        ###.##     ##########    ###########",
    "##########  N",
    " ###   ###.##  ###.## ###.## ###.##  ######  ###.##  ###.## ####### ########",
    "### ###      ###.##    ###########    ###########",
};

// The fields of a picture: each run of "#" with at most one ".", as its own picture.
std::vector<std::string> FieldsOf(std::string_view picture) {
  std::vector<std::string> fields;
  std::string field;
  for (char character : picture) {
    const bool point = character == '.' && field.find('.') == std::string::npos;
    if (character == '#' || (point && !field.empty())) {
      field += character;
    } else {
      if (!field.empty()) fields.push_back(field);
      field.clear();
    }
  }
  if (!field.empty()) fields.push_back(field);
  return fields;
}

// The distinct fields of all the pictures: a picture writes the literal text around its fields
// as it stands, by code shared by both formats, so its fields decide the bytes.
std::vector<std::string> DistinctFields() {
  std::vector<std::string> fields;
  for (std::string_view picture : kProgramPictures) {
    for (const std::string& field : FieldsOf(picture)) {
      bool known = false;
      for (const std::string& seen : fields) known = known || seen == field;
      if (!known) fields.push_back(field);
    }
  }
  return fields;
}

// A picture with every field given the same value.
std::string WholePicture(std::string_view picture, float value, bool useEarlier) {
  const float v = value;
  const auto format = [&](std::initializer_list<float> values) {
    return useEarlier ? earlier::FormatPicture(picture, values)
                      : morv::FormatPicture(picture, values);
  };
  switch (FieldsOf(picture).size()) {
    case 1:
      return format({v});
    case 2:
      return format({v, v});
    case 4:
      return format({v, v, v, v});
    case 5:
      return format({v, v, v, v, v});
    default:
      return format({v, v, v, v, v, v, v, v, v, v});
  }
}

struct Tally {
  std::atomic<std::uint64_t> patterns{0};
  std::atomic<std::uint64_t> comparisons{0};
  std::atomic<std::uint64_t> differences{0};
  std::mutex printing;
};

void Report(Tally& tally, std::uint32_t bits, std::string_view format, const std::string& before,
            const std::string& now) {
  if (++tally.differences > 20) return;
  std::lock_guard lock(tally.printing);
  std::printf("0x%08X %.*s: \"%s\" was \"%s\"\n", bits, static_cast<int>(format.size()),
              format.data(), now.c_str(), before.c_str());
}

void Compare(Tally& tally, std::uint32_t bits, std::string_view format, const std::string& before,
             const std::string& now, std::uint64_t& comparisons) {
  ++comparisons;
  if (before != now) Report(tally, bits, format, before, now);
}

// Bit patterns first, first + stride, ... up to 2^32, every `every`-th of them.
void CheckRange(Tally& tally, const std::vector<std::string>& fields, std::uint64_t first,
                std::uint64_t stride) {
  std::uint64_t comparisons = 0, patterns = 0;
  for (std::uint64_t pattern = first; pattern <= 0xFFFFFFFFu; pattern += stride) {
    const auto bits = static_cast<std::uint32_t>(pattern);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    Compare(tally, bits, "plain", earlier::FormatPlain(value), morv::FormatPlain(value),
            comparisons);
    for (const std::string& field : fields) {
      Compare(tally, bits, field, earlier::FormatPicture(field, {value}),
              morv::FormatPicture(field, {value}), comparisons);
    }
    // The whole pictures, literal text and all, on one pattern in 64.
    if ((bits & 63) == 0) {
      for (std::string_view picture : kProgramPictures) {
        Compare(tally, bits, picture, WholePicture(picture, value, true),
                WholePicture(picture, value, false), comparisons);
      }
    }
    ++patterns;
  }
  tally.comparisons += comparisons;
  tally.patterns += patterns;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned threads = std::thread::hardware_concurrency();
  std::uint64_t every = 1;
  for (int index = 1; index + 1 < argc; index += 2) {
    const std::string_view option = argv[index];
    const unsigned long long number = std::strtoull(argv[index + 1], nullptr, 10);
    if (option == "--threads" && number > 0) {
      threads = static_cast<unsigned>(number);
    } else if (option == "--every" && number > 0) {
      every = number;
    } else {
      std::fprintf(stderr, "usage: number_format_check [--threads N] [--every K]\n");
      return 64;
    }
  }
  const std::vector<std::string> fields = DistinctFields();
  Tally tally;
  std::vector<std::thread> workers;
  for (unsigned worker = 0; worker < threads; ++worker) {
    workers.emplace_back(CheckRange, std::ref(tally), std::cref(fields), worker * every,
                         every * threads);
  }
  for (std::thread& worker : workers) worker.join();
  std::printf(
      "%llu bit patterns, %zu fields and %zu pictures, %llu comparisons, %llu differences\n",
      static_cast<unsigned long long>(tally.patterns.load()), fields.size(),
      std::size(kProgramPictures), static_cast<unsigned long long>(tally.comparisons.load()),
      static_cast<unsigned long long>(tally.differences.load()));
  return tally.differences == 0 ? 0 : 1;
}
