#pragma once

#include "core/pageonglet.h"

class CPage2 : public CPageOnglet {
    Q_OBJECT
public:
    explicit CPage2(QWidget* parent = nullptr) : CPageOnglet(parent) {}
};

// Page 2 once its window is made; never reset.
extern CPage2* g_pPage2;
