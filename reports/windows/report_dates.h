// The dates printed on reports and certificates.
#pragma once

#include <QDate>

#include <string>

#include "report_text.h"

namespace velmora {

// A date in the user's short date format (the locale's "%x"), as the HTML
// reports print it; TodayShortDateText() is today's.
std::string ShortDateText(const QDate& date);

// The date of a certificate: month, day and two-digit year, month and day
// without leading zeros, joined by the locale's date separator (3/7/06).
QString CertificateDateText(const QDate& date);

// The separator of the locale's date format ("/" when it has none).
QChar LocaleDateSeparator();

}  // namespace velmora
