// Spreadsheet rosters on the wizard's pages: the groups a CSV roster names
// join the race setup page's group rows.
#pragma once

#include <QStringList>

namespace velmora {

class TRace_Setup_Frm;
class TRacers_Frm;

// Each group the group rows lack (letter case aside, as race creation
// matches them) is added after them; a single empty row, as the page starts,
// takes the first one. "Use Groups" is then ticked and the racers page's
// group choice shows the rows. No groups: nothing changes.
void AddRosterGroups(TRace_Setup_Frm& setup, TRacers_Frm& racers, const QStringList& groups);

}  // namespace velmora
