#include "lane_bias.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "number_text.h"
#include "statistics.h"

namespace velmora {
namespace {

__extension__ typedef __int128 Wide;

constexpr long double kScale = Currency::kScale;

// The finished times of one lane in ten-thousandths, and their exact sum.
// Sums and the differences below are kept in 128 bits: a time is below
// 2^63 and a race holds far fewer than 2^32 runs (its file is at most
// 128 MiB), so n * sum stays below 2^127. Exact differences make an exact
// zero spread come out as zero, not as rounding noise.
struct LaneSample {
  std::vector<int64_t> raw;
  Wide sum = 0;
  int64_t n() const { return static_cast<int64_t>(raw.size()); }
};

std::string DifferenceText(double seconds) {
  const std::string text = FixedDecimals(std::fabs(seconds), 3);
  return text == "0.000" ? "less than 0.001" : text;
}

std::string SentenceOf(const LaneBias& bias, const std::vector<int32_t>& lanesWithRuns) {
  switch (bias.Verdict) {
    case LaneVerdict::NoRuns:
      return "No finished runs yet, so nothing can be said about the lanes";
    case LaneVerdict::OneLane:
      return "Only lane " + std::to_string(lanesWithRuns.front()) +
             " has finished runs; there is no other lane to compare it with";
    case LaneVerdict::TooFewRuns:
      return "Too few finished runs to say whether a lane is faster or slower";
    case LaneVerdict::SameMeans:
      return "Every lane has the same average time; no lane is faster or slower";
    case LaneVerdict::LikelyChance:
    case LaneVerdict::UnlikelyChance:
      break;
  }
  const bool unlikely = bias.Verdict == LaneVerdict::UnlikelyChance;
  return "Lane " + std::to_string(bias.NotableLane) + " is " + DifferenceText(bias.Difference) +
         " s " + (bias.Difference > 0 ? "slower" : "faster") + " on average; this is " +
         (unlikely ? "unlikely" : "likely") + " to be chance (" + FormatPValue(bias.P) + ")";
}

// Every lane's finished times, and its DNFs into `bias`.
std::vector<LaneSample> CollectRuns(const RaceState& race, LaneBias& bias) {
  const size_t laneCount = bias.Lanes.size();
  std::vector<LaneSample> samples(laneCount);
  const size_t rounds =
      std::min(race.Rounds.size(), static_cast<size_t>(std::max(race.RoundCount, 0)));
  for (size_t r = 0; r < rounds; ++r) {
    const THeats& round = race.Rounds[r];
    for (int32_t h = 0; h < HeatCount(round); ++h) {
      const THeat& heat = round.Heats[static_cast<size_t>(h)];
      if (!heat.Raced)
        continue;
      const size_t lanes = std::min({laneCount, heat.LaneCars.size(), heat.Times.size()});
      for (size_t l = 0; l < lanes; ++l) {
        const int32_t car = heat.LaneCars[l];
        if (car < 1 || car > race.RacerCount)
          continue;
        const int64_t raw = heat.Times[l].Raw();
        if (raw > 0) {
          samples[l].raw.push_back(raw);
          samples[l].sum += raw;
        } else {
          ++bias.Lanes[l].Dnfs;
        }
      }
    }
  }
  return samples;
}

// The totals over the lanes with runs that the test needs.
struct Totals {
  int64_t lanes = 0;       // k
  int64_t runs = 0;        // N
  Wide sum = 0;            // T
  long double within = 0;  // sum of squares within lanes, in raw units squared
};

// One lane's count, mean, deviation and interval; adds it to the totals.
void DescribeLane(const LaneSample& s, LaneRuns& lane, Totals& totals) {
  const int64_t n = s.n();
  lane.Runs = n;
  if (n == 0)
    return;
  ++totals.lanes;
  totals.runs += n;
  totals.sum += s.sum;
  lane.Mean = static_cast<double>(static_cast<long double>(s.sum) / n / kScale);
  long double squares = 0;  // sum of (n x - S)^2: n^2 times the squared deviations
  for (int64_t raw : s.raw) {
    const long double deviation = static_cast<long double>(Wide{n} * raw - s.sum);
    squares += deviation * deviation;
  }
  const long double laneWithin = squares / (static_cast<long double>(n) * n);
  totals.within += laneWithin;
  if (n < 2)
    return;
  const long double sd = std::sqrt(laneWithin / (n - 1)) / kScale;
  lane.StdDev = static_cast<double>(sd);
  const double half = StudentTQuantile(0.975, static_cast<double>(n - 1)) *
                      static_cast<double>(sd / std::sqrt(static_cast<long double>(n)));
  lane.HasInterval = true;
  lane.Low = lane.Mean - half;
  lane.High = lane.Mean + half;
}

// The one-way analysis of variance over the lanes with runs, k >= 2 and
// N > k, and the lane furthest from the others.
void TestLanes(const std::vector<LaneSample>& samples, const Totals& totals, LaneBias& bias) {
  const int64_t total = totals.runs;
  // Between lanes: sum of n_j (mean_j - grand mean)^2
  //              = sum of (N S_j - n_j T)^2 / (n_j N^2), numerators exact.
  long double between = 0;
  bool sameMeans = true;
  double furthest = -1;
  for (size_t l = 0; l < samples.size(); ++l) {
    const LaneSample& s = samples[l];
    const int64_t n = s.n();
    if (n == 0)
      continue;
    const Wide numerator = Wide{total} * s.sum - Wide{n} * totals.sum;
    if (numerator != 0)
      sameMeans = false;
    const long double term = static_cast<long double>(numerator);
    between += term * term / (static_cast<long double>(n) * total * total);
    // This lane against the other lanes' runs:
    // S_j / n_j - (T - S_j) / (N - n_j) = (N S_j - n_j T) / (n_j (N - n_j)).
    const double difference =
        static_cast<double>(term / (static_cast<long double>(n) * (total - n)) / kScale);
    if (std::fabs(difference) > furthest) {
      furthest = std::fabs(difference);
      bias.NotableLane = static_cast<int32_t>(l + 1);
      bias.Difference = difference;
    }
  }
  bias.DfBetween = totals.lanes - 1;
  bias.DfWithin = total - totals.lanes;
  if (sameMeans) {
    bias.Verdict = LaneVerdict::SameMeans;
    bias.NotableLane = 0;
    bias.Difference = 0;
    // With no spread at all there is nothing to divide by.
    if (totals.within > 0) {
      bias.Tested = true;
      bias.F = 0;
      bias.P = 1;
    }
    return;
  }
  bias.Tested = true;
  if (totals.within > 0) {
    bias.F = static_cast<double>((between / bias.DfBetween) / (totals.within / bias.DfWithin));
  } else {
    bias.F = std::numeric_limits<double>::infinity();
  }
  bias.P =
      FSurvival(bias.F, static_cast<double>(bias.DfBetween), static_cast<double>(bias.DfWithin));
  bias.Verdict =
      bias.P < kLaneBiasSignificance ? LaneVerdict::UnlikelyChance : LaneVerdict::LikelyChance;
}

}  // namespace

LaneBias ComputeLaneBias(const RaceState& race) {
  LaneBias bias;
  const size_t laneCount = static_cast<size_t>(std::max(race.LaneCount, 0));
  bias.Lanes.resize(laneCount);
  for (size_t l = 0; l < laneCount; ++l) {
    bias.Lanes[l].Lane = static_cast<int32_t>(l + 1);
    if (l < race.Lanes.size())
      bias.Lanes[l].Name = race.Lanes[l].Name;
  }
  const std::vector<LaneSample> samples = CollectRuns(race, bias);
  Totals totals;
  std::vector<int32_t> lanesWithRuns;
  for (size_t l = 0; l < laneCount; ++l) {
    DescribeLane(samples[l], bias.Lanes[l], totals);
    if (bias.Lanes[l].Runs > 0)
      lanesWithRuns.push_back(bias.Lanes[l].Lane);
  }
  if (totals.lanes == 0) {
    bias.Verdict = LaneVerdict::NoRuns;
  } else if (totals.lanes == 1) {
    bias.Verdict = LaneVerdict::OneLane;
  } else if (totals.runs - totals.lanes < 1) {
    bias.Verdict = LaneVerdict::TooFewRuns;
  } else {
    TestLanes(samples, totals, bias);
  }
  bias.Sentence = SentenceOf(bias, lanesWithRuns);
  return bias;
}

}  // namespace velmora
