#include "cellar/racks/rayonnage.h"
