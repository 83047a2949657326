#pragma once

#include "core/pageonglet.h"

class CPage3 : public CPageOnglet {
    Q_OBJECT
public:
    explicit CPage3(QWidget* parent = nullptr) : CPageOnglet(parent) {}
};

// Page 3, set by the view when it makes the pages.
extern CPage3* g_pPage3;
