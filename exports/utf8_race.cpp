/*
 * Copies the race and passes each name-like text of the copy through RaceTextToUtf8; the race
 * passed in is left unchanged, and fields that are not converted keep their values.
 */
#include "utf8_race.h"

#include "utf8_text.h"

namespace velmora {

RaceState RaceWithUtf8Texts(const RaceState& race) {
  RaceState copy = race;
  const auto convert = [](std::string& text) { text = RaceTextToUtf8(text); };
  convert(copy.RaceName);
  convert(copy.Organization);
  convert(copy.VehicleType);
  for (std::string& group : copy.GroupNames)
    convert(group);
  for (TLane& lane : copy.Lanes)
    convert(lane.Name);
  for (THeats& round : copy.Rounds)
    convert(round.Name);
  for (TCar& car : copy.Cars.Items) {
    convert(car.CarName);
    convert(car.RacerName);
    convert(car.CarNumber);
  }
  for (TLeader& leader : copy.Leaders.Items)
    convert(leader.Name);
  return copy;
}

}  // namespace velmora
