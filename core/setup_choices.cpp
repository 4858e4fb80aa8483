/*
 * Keeps each setup list as a constant table or a number range, and maps between list items, shown
 * names and stored values. The table lists find a value by position and an item by an exact linear
 * search, giving -1 or none on a miss. The pin and duration lists are arithmetic on a first value
 * and a step, saturating at the int32 range so that far-out items do not overflow.
 */
#include "setup_choices.h"

#include <algorithm>
#include <array>
#include <climits>

namespace velmora {
namespace {

struct Vehicle {
  const char* ListName;
  const char* Word;
};
constexpr std::array<Vehicle, 5> kVehicles = {{
    {"Cars", "Car"},
    {"Trucks", "Truck"},
    {"Boats", "Boat"},
    {"Airplanes", "Airplane"},
    {"Rockets", "Rocket"},
}};

struct ParallelPort {
  const char* Name;
  int32_t Address;  // of the data register
};
constexpr std::array<ParallelPort, 3> kParallelPorts = {{
    {"LPT1", 888},
    {"LPT2", 632},
    {"LPT3", 956},
}};

constexpr int32_t kFirstPin = 2;
constexpr int32_t kLastPin = 9;
constexpr int32_t kDurationStep = 250;  // milliseconds
constexpr int kDurations = 7;

int32_t ClampedToInt32(int64_t value) {
  // Saturates at the int32 bounds instead of wrapping when an int item is widened and scaled.
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

template <typename Row, size_t N>
bool InList(const std::array<Row, N>& /*rows*/, int item) {
  // Only the array size N matters; the rows themselves are not read.
  return item >= 0 && static_cast<size_t>(item) < N;
}

}  // namespace

std::vector<std::string> VehicleListNames() {
  std::vector<std::string> names;
  names.reserve(kVehicles.size());
  for (const Vehicle& vehicle : kVehicles)
    names.emplace_back(vehicle.ListName);
  return names;
}

int VehicleItemOfListName(const std::string& name) {
  for (size_t i = 0; i < kVehicles.size(); ++i) {
    if (name == kVehicles[i].ListName)
      return static_cast<int>(i);
  }
  return -1;
}

std::string VehicleWordOfItem(int item) {
  return InList(kVehicles, item) ? kVehicles[static_cast<size_t>(item)].Word : "";
}

int VehicleItemOfWord(const std::string& word) {
  for (size_t i = 0; i < kVehicles.size(); ++i) {
    if (word == kVehicles[i].Word)
      return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> ParallelPortNames() {
  std::vector<std::string> names;
  names.reserve(kParallelPorts.size());
  for (const ParallelPort& port : kParallelPorts)
    names.emplace_back(port.Name);
  return names;
}

std::optional<int32_t> ParallelPortOfItem(int item) {
  if (!InList(kParallelPorts, item))
    return std::nullopt;
  return kParallelPorts[static_cast<size_t>(item)].Address;
}

std::optional<int> ParallelPortItemOf(int32_t address) {
  for (size_t i = 0; i < kParallelPorts.size(); ++i) {
    // Exact address match; any address not in the table gives none.
    if (kParallelPorts[i].Address == address)
      return static_cast<int>(i);
  }
  return std::nullopt;
}

std::vector<std::string> PinListNames() {
  std::vector<std::string> names;
  for (int32_t pin = kFirstPin; pin <= kLastPin; ++pin)
    names.push_back("Pin " + std::to_string(pin));
  return names;
}

int32_t PinOfItem(int item) {
  return ClampedToInt32(int64_t{item} + kFirstPin);
}

int PinItemOf(int32_t pin) {
  // Subtracting 2 from a pin below INT32_MIN + 2 would wrap, so such pins give -1. Pin 2 gives 0,
  // pin 9 gives 7, and pin 10 gives 8, outside the list.
  return pin < INT32_MIN + kFirstPin ? -1 : pin - kFirstPin;
}

std::vector<std::string> DurationListNames() {
  std::vector<std::string> names;
  for (int item = 0; item < kDurations; ++item) {
    const int32_t ms = MillisecondsOfItem(item);
    // Pads the hundredths to two digits: 250 ms gives "0.25" and 1000 ms gives "1" and "0", padded
    // to "1.00".
    const std::string hundredths = std::to_string(ms % 1000 / 10);
    names.push_back(std::to_string(ms / 1000) + "." +
                    (hundredths.size() < 2 ? "0" + hundredths : hundredths));
  }
  return names;
}

int32_t MillisecondsOfItem(int item) {
  return ClampedToInt32((int64_t{item} + 1) * kDurationStep);
}

int DurationItemOf(int32_t milliseconds) {
  // Integer division truncates: 500 and 600 both give item 1, 0 to 249 give -1, and anything at or
  // below -250 gives -2 or less.
  return milliseconds / kDurationStep - 1;
}

}  // namespace velmora
