/*
 * Sets the Fusion style, when it can be made, and an 8-point Arial as the application font.
 */
#include "app_look.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

namespace velmora {

void SetApplicationLook() {
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
    QApplication::setStyle(fusion);
  QApplication::setFont(QFont(QStringLiteral("Arial"), 8));
}

}  // namespace velmora
