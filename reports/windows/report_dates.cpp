#include "report_dates.h"

#include <langinfo.h>

#include <cstdlib>

#include <QString>

namespace velmora {

std::string ShortDateText(const QDate& date) {
  return ShortDateText(date.year(), date.month(), date.day());
}

QChar LocaleDateSeparator() {
  // The first character of the date format that is not part of a
  // conversion ("%d.%m.%Y" gives '.', "%Y-%m-%d" gives '-').
  const QString format = QString::fromLocal8Bit(nl_langinfo(D_FMT));
  const QString flags = QStringLiteral("EO-_0^#");
  for (qsizetype i = 0; i < format.size(); ++i) {
    if (format[i] == QLatin1Char('%')) {
      ++i;
      while (i < format.size() && flags.contains(format[i]))
        ++i;
      continue;
    }
    if (!format[i].isSpace())
      return format[i];
  }
  return QLatin1Char('/');
}

QString CertificateDateText(const QDate& date) {
  const QChar separator = LocaleDateSeparator();
  return QString::number(date.month()) + separator + QString::number(date.day()) + separator +
         QStringLiteral("%1").arg(std::abs(date.year()) % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace velmora
