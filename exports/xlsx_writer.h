// Tables as one XLSX workbook, one sheet a table, through libxlsxwriter.
//
// Each sheet has its column titles in bold in a frozen first row. Numbers
// are numbers (times, averages and scores with the number format
// "0.0000"), texts are text cells: a spreadsheet never runs a name as a
// formula, so names are written exactly as they are.
#pragma once

#include <string>
#include <vector>

#include "export_table.h"

namespace velmora {

// The most rows a sheet holds, its title row included.
inline constexpr size_t kXlsxMaxRows = 1048576;

// The name of each table's sheet, as a spreadsheet allows them: at most 31
// characters, '_' for each of []:*?/\ and for an apostrophe at either end,
// "Sheet" for an empty name, and " (2)", " (3)" ... where names would be
// the same ignoring letter case (or be "History", which spreadsheets keep
// for themselves).
std::vector<std::string> SheetNames(const std::vector<ExportTable>& tables);

// A UTF-8 text as a cell holds it: at most 32767 characters, and a literal
// "_xHHHH_" guarded as "_x005F_xHHHH_", since spreadsheets read that form as
// an escaped character.
std::string XlsxCellText(const std::string& text);

// Writes the workbook atomically (an existing file stays whole until the
// new one is). Throws FileError "Cannot create file PATH: REASON", also for
// a table with more rows than a sheet holds.
void WriteXlsx(const std::string& path, const std::vector<ExportTable>& tables);

}  // namespace velmora
