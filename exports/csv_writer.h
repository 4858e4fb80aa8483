// Tables as CSV files a spreadsheet opens as they are meant.
//
// RFC 4180: fields separated by ",", every record ended by CR LF, a field
// in double quotes (a quote inside doubled) when it holds a comma, a quote,
// a CR or a LF. The file begins with the UTF-8 byte order mark, so
// spreadsheets read accented names as UTF-8 rather than the system's
// code page.
//
// Names are typed by people and read from files, and a spreadsheet runs a
// cell that begins with = + - or @ as a formula (tab and CR start one in
// some). Such a text cell gets a leading apostrophe ("'=1+1"): the name is
// still readable, nothing runs, and a person sees why. Numbers are written
// as numbers, also negative ones, since Velmora makes them itself.
#pragma once

#include <string>

#include "export_table.h"

namespace velmora {

// One field as written: numbers plain (times with four decimals), a blank
// as nothing, a text guarded and quoted as above.
std::string CsvField(const ExportCell& cell);

// The whole file: the byte order mark, the header record, every row.
std::string CsvText(const ExportTable& table);

// Writes CsvText atomically (an existing file stays whole until the new one
// is); throws FileError "Cannot create file PATH: REASON".
void WriteCsv(const std::string& path, const ExportTable& table);

// Where another table goes when one export writes several: `path` less a
// final ".csv" (any letter case) with "-" + `table` + ".csv" added.
std::string CsvPathBeside(const std::string& path, const std::string& table);
// CsvPathBeside(path, "heats").
std::string HeatsCsvPath(const std::string& path);

}  // namespace velmora
