// The setup wizard's lists whose items become race values, each written
// once: the vehicle list and its words, the parallel ports and their
// addresses, the pins of the start devices and the light and solenoid
// durations. The wizard pages fill their lists from here, race creation turns
// items into values, the race file turns values back into items, and
// velmora-cli takes the same names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// "Cars", "Trucks", "Boats", "Airplanes", "Rockets": the customize page's
// vehicle list.
std::vector<std::string> VehicleListNames();
// The list item of a name, compared exactly; -1 when it is not one.
int VehicleItemOfListName(const std::string& name);
// The word race creation stores for an item ("Car" for "Cars"); empty for
// an item outside the list.
std::string VehicleWordOfItem(int item);
// The item of a stored word, compared exactly; -1 when it is none of them.
int VehicleItemOfWord(const std::string& word);

// "LPT1", "LPT2", "LPT3": the additional hardware page's parallel ports.
std::vector<std::string> ParallelPortNames();
// The data register address of an item (888, 632, 956); none outside.
std::optional<int32_t> ParallelPortOfItem(int item);
// The item of an address; none for another address.
std::optional<int> ParallelPortItemOf(int32_t address);

// "Pin 2" .. "Pin 9": the pins a start device may use; item 0 is pin 2.
std::vector<std::string> PinListNames();
// Items far outside the list stay outside without overflowing.
int32_t PinOfItem(int item);
// The item of a pin; any pin outside the list gives an item outside it
// (the lowest int32 does not wrap to a high one).
int PinItemOf(int32_t pin);

// "0.25" .. "1.75": light intervals and solenoid durations in seconds; item
// i is (i + 1) x 250 milliseconds.
std::vector<std::string> DurationListNames();
int32_t MillisecondsOfItem(int item);
int DurationItemOf(int32_t milliseconds);

}  // namespace velmora
