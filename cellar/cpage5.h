#pragma once

#include "core/pageonglet.h"

class CPage5 : public CPageOnglet {
    Q_OBJECT
public:
    explicit CPage5(QWidget* parent = nullptr) : CPageOnglet(parent) {}
};
