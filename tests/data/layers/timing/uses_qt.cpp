// A Qt header in a library that must build without Qt.
#include <QString>
