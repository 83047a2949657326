/*
 * Storage for the three global page pointers, null until assigned.
 */
#include "cellar/cpage1.h"
#include "cellar/cpage2.h"
#include "cellar/cpage3.h"

Cpage1* g_pPage1 = nullptr;
CPage2* g_pPage2 = nullptr;
CPage3* g_pPage3 = nullptr;
