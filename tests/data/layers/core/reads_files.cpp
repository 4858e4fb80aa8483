// A core file that reads a race file: the layer check must refuse it.
#include "race_file.h"
