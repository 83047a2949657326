#include "calculator/numerelledlg.h"
