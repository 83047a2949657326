#pragma once

#include "core/pageonglet.h"

class Cpage1 : public CPageOnglet {
    Q_OBJECT
public:
    explicit Cpage1(QWidget* parent = nullptr) : CPageOnglet(parent) {}
};

// Page 1 once its window is made; never reset.
extern Cpage1* g_pPage1;
